// The call log: opened and closed for every line, so it is complete up to the
// last call even when the process ends abruptly.
#include <stdio.h>
#include <string.h>
#include "call_log.h"

FxU32 callLogEnabled;

void logApiCall(const char *text)
{
    if (!callLogEnabled) return;
    // Programs poll the retrace in tight loops; it would drown the log.
    if (strcmp(text, "grSstVRetraceOn()") == 0) return;
    FILE *file = fopen(CALL_LOG_PATH, "a+b");
    if (!file) return;
    fprintf(file, "%s\r\n", text);
    fclose(file);
}
