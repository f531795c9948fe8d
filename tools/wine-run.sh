#!/bin/sh
# How ctest runs a Windows test program: under Wine, never longer than the limit,
# so a test that blocks fails instead of hanging the run.
exec timeout -k 5 "${GLIDE_TEST_TIMEOUT:-90}" wine "$@"
