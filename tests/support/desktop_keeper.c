/* Keeps Wine's virtual desktop alive between test processes: a hidden window
   that lives until the run stops the Wine server. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmd, int show)
{
    MSG msg;
    CreateWindowExA(0, "STATIC", "glide2x desktop keeper", WS_POPUP, 0, 0, 1, 1,
                    NULL, NULL, instance, NULL);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
