// Puts the record's values back through the setters, as a restored snapshot needs.
#ifndef GLIDE2X_STATE_REPLAY_H
#define GLIDE2X_STATE_REPLAY_H

void replayGlideState();

#endif
