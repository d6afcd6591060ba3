#include "gcKernel/camera/gcCamera.h"

bool gcCamera::UpdateFreeCamera() { return false; }
