#pragma once

// SampleGameWriter: what the writers of the game object's own sample objects share: the game,
// its pool, and the FactoryFiles the new objects' files go into, with the one way to add an
// object to one of the game's groups; and GameObject, the lookup of an object the running game
// already holds, which the map writers share too. Main thread; the game and the files outlive
// the writer.

#include "sample/SampleFiles.h"

#include "gcKernel/kernel/gcGame.h"

class cMemPool;

namespace sample {

// The running game's object of guid in group when it is a T; null (logged) otherwise.
template <class T>
T* GameObject(int group, const cGUID& guid)
{
    const gcGame* const game = gcGame::Get();
    const cGroup* const objects = game != nullptr ? game->GetGroup(group) : nullptr;
    cObject* const found = objects != nullptr ? objects->FindObject(guid) : nullptr;
    if (found == nullptr || !found->IsA(T::Type())) {
        cLogError_("emSampleData: the game holds no [%s] of GUID [0x%08x, 0x%08x].", T::Type()->GetName(),
                   guid.word0, guid.word1);
        return nullptr;
    }
    return static_cast<T*>(found);
}

class SampleGameWriter {
protected:
    SampleGameWriter(gcGame& game, FactoryFiles& files) : m_game(game), m_pool(&gcGame::GetGamePool()), m_files(files) {}

    // A new object of the game's group, in the game's pool; null (logged) when it cannot be made.
    template <class T>
    T* Add(int group, const cGUID& guid, const char* name)
    {
        return m_files.AddNew<T>(m_game.GetGroup(group), m_pool, guid, name);
    }
    // As Add, for an object that another of the game's files stores inside itself (the state
    // machine its variables, the player's files its animations): the game's own file does not
    // list it too, which would store it twice and have every load skip the second copy.
    template <class T>
    T* AddCarried(int group, const cGUID& guid, const char* name)
    {
        T* const object = Add<T>(group, guid, name);
        if (object != nullptr) {
            object->ForceRef(false);
        }
        return object;
    }

    gcGame& m_game;
    cMemPool* m_pool;
    FactoryFiles& m_files;
};

} // namespace sample
