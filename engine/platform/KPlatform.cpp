/*
 * Gives the KPlatform interface the one definition of its destructor.
 */
#include "KPlatform.h"

// Defaulted, but virtual, so deleting through KPlatform* runs the derived destructor.
KPlatform::~KPlatform() = default;
