// The engine's factory: the only code that names the concrete window and mesh classes.
#include "ZADAFactory.h"

#include "K3D.h"
#include "KWindowGL.h"

KWindow* ZADA::createKWindow(Erenderer, bool depthBuffer) {
    return new KWindowGL(depthBuffer);
}

K3D* ZADA::createK3D() {
    return new K3D;
}

void ZADA::prepareHeapForPictures() {
    KWindowGL::prepareHeapForPictures();
}
