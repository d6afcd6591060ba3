#include "gcKernel/entity/controller/gcSubGeomController.h"

template class cReflected<gcSubGeomController, cBase>;

gcSubGeomController::~gcSubGeomController() = default;
void gcSubGeomController::SetUp(const gcEntityGeomConfig* config, eDynamicGeom* geom)
{
    m_pConfig = config;
    m_pGeom = geom;
}
void gcSubGeomController::SetOpacity(float opacity, cTimeValue) { m_fOpacity = opacity; }
void gcSubGeomController::Update(cTimeValue) {}
void gcSubGeomController::Replicate(gcReplicationVisitor*) {}
