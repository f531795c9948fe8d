// The optional call log: one line per entry point, off unless asked for.
#ifndef GLIDE2X_CALL_LOG_H
#define GLIDE2X_CALL_LOG_H

#include "glide.h"

#define CALL_LOG_PATH "E:\\glide\\orvelt\\logs\\log.wri"
// Set to 1 in the environment of a process to have its calls logged.
#define CALL_LOG_ENVIRONMENT_VARIABLE "GLIDE2X_LOG"

extern FxU32 callLogEnabled;
void logApiCall(const char *text);

#endif
