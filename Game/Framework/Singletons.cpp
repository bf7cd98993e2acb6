// The program's singletons, defined in one file so that static construction builds them in this
// order (and destruction runs in reverse, after main has returned): gFH, gDataHandler,
// gParticleFrame, gProfile, gMiniGameIni, gSound.

#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OProfile.h"

OFHelper gFH;
OProfile gProfile;
OMiniGameIni gMiniGameIni;
