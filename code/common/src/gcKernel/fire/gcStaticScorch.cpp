#include "gcKernel/fire/gcStaticScorch.h"

float gcStaticScorch::sm_fScorchRate = 0.01f;
float gcStaticScorch::sm_fScorchIntensityMax = 0.7f;
