#pragma once

// For the sub-geometry tests: live geometry templates of every kind, a model template whose
// mesh has named nodes ("Node0", "Node1", ...), entities carrying a config, and the
// replication of a controller into another through the memory-card stream.

#include "../EntityTestSupport.h"

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/entity/controller/gcSubGeomController.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class SubGeomScope : public tEntityScope {
public:
    ~SubGeomScope()
    {
        for (auto it = m_live.rbegin(); it != m_live.rend(); ++it) {
            delete *it;
        }
    }

    // A new T filed in the object table and marked loaded, so that handles to it resolve
    // and read back from streams.
    template <class T>
    T* MakeLive(const char* name)
    {
        T* const object = T::New(Pool(), nullptr);
        object->SetName(name);
        object->SetGUID(NextGuid());
        MarkLoaded(*object);
        EXPECT_TRUE(cManager::Add(object));
        m_live.push_back(object);
        return object;
    }

    // A model template whose mesh has nodes "Node0" to "Node<count - 1>", each a child of
    // the one before.
    eDynamicModelTemplate* MakeNodedModel(int count)
    {
        eDynamicMesh* const mesh = MakeLive<eDynamicMesh>("NodedMesh");
        cArray<eDynamicMeshNode>& nodes = mesh->EditNodes();
        nodes.SetSize(count, eDynamicMeshNode());
        for (int i = 0; i < count; ++i) {
            nodes[i].parent = i - 1;
            nodes[i].name = cName(("Node" + std::to_string(i)).c_str());
            nodes[i].restPos = mVec3(0.0f, 0.0f, 1.0f);
            nodes[i].restBasis = mBasis::Identity();
        }
        eDynamicModelTemplate* const model = MakeLive<eDynamicModelTemplate>("NodedModel");
        model->SetMesh(cHandleT<eDynamicMesh>(mesh));
        return model;
    }

    // A loaded entity whose model is made from model (none for null).
    gcEntity* MakeModelEntity(const char* name, eDynamicModelTemplate* model)
    {
        gcEntityTemplate* const entityTemplate = MakeTemplate(name);
        entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));
        return MakeEntity(entityTemplate, name, NextGuid());
    }

    // An entity carrying config as its one sub-geometry.
    gcEntity* MakeCarrier(const char* name, gcEntityGeomConfig* config)
    {
        gcEntityTemplate* const entityTemplate = MakeTemplate(name);
        config->SetOwner(entityTemplate);
        entityTemplate->GetSubGeoms().Add(config);
        return MakeEntity(entityTemplate, name);
    }

private:
    cGUID NextGuid() { return cGUID(0x5B6E0u, ++m_lastGuid); }

    std::vector<cObject*> m_live;
    uint32_t m_lastGuid = 0;
};

// Writes from's replicated state and reads it into to, as a save game does.
inline void Replicate(gcSubGeomController& from, gcSubGeomController& to)
{
    uint8_t buffer[256] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    gcReplicationVisitor write(gcReplicationVisitor::MemCardWrite);
    write.SetMemCardStream(&out);
    from.Replicate(&write);

    cInStream in(buffer, (out.GetCurrentOffset() + 7) / 8);
    gcReplicationVisitor read(gcReplicationVisitor::MemCardRead);
    read.SetMemCardStream(&in);
    to.Replicate(&read);
}
