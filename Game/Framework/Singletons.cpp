// The program's singletons, defined in one file so that static construction builds them in this
// order (and destruction runs in reverse, after main has returned): gFH, gDataHandler,
// gParticleFrame, gProfile, gMiniGameIni, gSound.

#include "ODataHandler.h"
#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"

OFHelper gFH;
ODataHandler gDataHandler;
OParticleFrame gParticleFrame;
OProfile gProfile;
OMiniGameIni gMiniGameIni;
OSound gSound;
