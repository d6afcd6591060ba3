#pragma once

// gcStaticScorch: one scorch point of the static world and the vertices it darkens. Owned by
// the static scorch manager.
//
// Built here as far as the fire manager's script variables call it: the two tuning values.
// The scorch point itself comes with the surface fire.

class gcStaticScorch {
public:
    static float sm_fScorchRate; // intensity gained per unit of heat
    static float sm_fScorchIntensityMax; // intensity ceiling
};
