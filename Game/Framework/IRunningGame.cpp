/*
 * Holds the running-mission pointer, which starts out null here.
 */
#include "IRunningGame.h"

IRunningGame* gRunningGame = nullptr;
