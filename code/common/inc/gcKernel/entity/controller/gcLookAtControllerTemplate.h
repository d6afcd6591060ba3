#pragma once

// gcLookAtControllerTemplate: the data object, held in an entity template's "Partial
// Controllers", that makes look-at controllers (gcLookAtController) and names which look-at
// entry of the entity's mesh they turn ("Controller"). Owned by its entity template. Main
// thread only.

#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"

#include <cstdint>

class eDynamicModelTemplate;

class gcLookAtControllerTemplate : public cReflected<gcLookAtControllerTemplate, gcPartialEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcLookAtControllerTemplate",
        .friendlyName = "LookAt Controller Template", .id = 269};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcLookAtControllerTemplate(cBase* owner) : cReflected(owner) {}
    gcLookAtControllerTemplate& operator=(const gcLookAtControllerTemplate& source) = default;

    const cType* GetControllerType() const override;

    // The look-at entry of the mesh; -1 for none. Not checked against any mesh here: the
    // controller checks it against its entity's model.
    int GetLookAt() const { return m_nLookAt; }
    void SetLookAt(int index) { m_nLookAt = static_cast<int8_t>(index); }
    // True when index is 0 or more, below the count of look-at entries of modelTemplate and
    // that entry exists.
    static bool IsLookAtValid(const eDynamicModelTemplate* modelTemplate, int index);

    // "General": "Controller", chosen among the look-at names of the entity template's mesh;
    // stored as one signed byte.
    static const cFields& Fields();

private:
    // The look-at node names of the mesh of the owning entity template's model, each into
    // names[i] (cPropertyListParams::kLabelSize characters); their count.
    int BuildLookAtList(char** names) const;

    int8_t m_nLookAt = -1; // "Controller"
};

extern template class cReflected<gcLookAtControllerTemplate, gcPartialEntityControllerTemplate>;
