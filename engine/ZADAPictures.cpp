// The factory's pictures: the only code besides the factory that names the picture classes.
#include "ZADAPictures.h"

#include "KGLBlitProgram.h"
#include "KGraphicGL.h"
#include "KGraphicHeadless.h"
#include "KPlatformMemory.h"

namespace {
bool _headlessGraphics = false;
} // namespace

KGraphic* ZADA::createKGraphic() {
    if (_headlessGraphics)
        return new KGraphicHeadless;
    return new KGraphicGL;
}

void ZADA::setHeadlessGraphics(bool headless) {
    _headlessGraphics = headless;
}

void ZADA::uploadPicturesAhead(uint32_t budgetMs) {
    if (!_headlessGraphics)
        KGraphicGL::uploadAhead(budgetMs);
}

bool ZADA::buildPictureProgram() {
    return _headlessGraphics || KGLBlitProgram::buildNext();
}

void ZADA::dropPicturesAhead() {
    KGraphicGL::dropUploadsAhead();
    // With them goes what the workers decoded and the loads freed.
    KPlatformMemory::releaseFreeHeap();
}
