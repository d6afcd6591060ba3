#pragma once

// gcStaticScorchModels: the static models scorch darkens, in the one order that numbers them
// for the scorch file: for each room along the world's room ring, the room's geometry list,
// then the room's own static model; then the world's geometry outside rooms. A model is
// scorchable when it is exactly an eStaticModel that is not collidable (the collidable ones
// carry surface fire instead). Each model is listed once, at its first place, and
// only the first kMaxModels are (the others logged): the file's writer and its reader both
// number through this list, so an index names the same model on both sides. A value made
// on the main thread from a world that does not change while it is used.

class eGeom;
class eStaticModel;
class eWorld;

class gcStaticScorchModels {
public:
    static constexpr int kMaxModels = 32;

    // Nothing for a null world.
    explicit gcStaticScorchModels(const eWorld* world);

    int GetCount() const { return m_nCount; }
    // 0 <= index < GetCount().
    eStaticModel* Get(int index) const { return m_pModels[index]; }

private:
    // Appends geom when it is a scorchable model not yet listed.
    void Visit(const eGeom* geom);

    eStaticModel* m_pModels[kMaxModels] = {};
    int m_nCount = 0;
    bool m_bFull = false; // a model was left out, logged once
};
