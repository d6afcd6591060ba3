#pragma once

// ePhysics: the physics world. For now only the size of its memory pool, which the engine
// configuration reports before the world exists.

class ePhysics {
public:
    // Bytes: (collision pairs × 7 + collision tree nodes × 5 + max contacts) × 16 + 5212, from
    // the current engine configuration. 0, logged, when there is none or the sizes give no
    // pool a 32-bit size can hold.
    static int GetPhysicsMemPoolSize();
};
