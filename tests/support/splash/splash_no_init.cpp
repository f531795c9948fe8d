// The splash stand-in; its .def lists the entries this variant exports.
#include "splash_stand_in.h"
