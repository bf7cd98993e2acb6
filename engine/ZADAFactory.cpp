// The engine's factory: the only code that names the concrete window and picture classes.
#include "ZADA.h"

#include "K3D.h"
#include "KGraphicGL.h"
#include "KGraphicHeadless.h"
#include "KWindowGL.h"

bool ZADA::_headlessGraphics = false;

KWindow* ZADA::createKWindow(Erenderer, bool depthBuffer) {
    return new KWindowGL(depthBuffer);
}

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

void ZADA::dropPicturesAhead() {
    KGraphicGL::dropUploadsAhead();
}

K3D* ZADA::createK3D() {
    return new K3D;
}
