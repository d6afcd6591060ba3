#pragma once

// What the interface targets and their seed writer share: a widget that draws nothing and
// adds a fixed content, the smallest whole widget, so that the widget base's stored block
// can be written and read before any control exists; and the dialogs an interface's stream
// may name, filed under fixed GUIDs.

#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUIWidget.h"

#include "cFoundation/object/cManager.h"

namespace fuzz {

class PlainWidget : public gcUIWidget {
public:
    using gcUIWidget::gcUIWidget;

    static PlainWidget* New(cMemPool* pool) { return new (pool, __FILE__, __LINE__) PlainWidget(nullptr); }

    void Draw(const eCamera&, const eRect&, const eRect&, float, float, float, unsigned int) override {}

protected:
    void OnGetSize(mVec2* size, mVec2* content, unsigned int /*flags*/) const override
    {
        size->x += 10.0f;
        size->y += 4.0f;
        content->Set(10.0f, 4.0f);
    }
};

// A dialog as loading its file leaves it: handles in streams find it.
class LoadedDialog : public gcUIDialog {
public:
    using gcUIDialog::gcUIDialog;
    void MarkLoaded() { cObject::SetFlag(kFlag_Loaded, true); }
};

// kCount dialogs filed and loaded under the same GUIDs wherever they are made, deleted with
// the set.
class StreamDialogs {
public:
    static constexpr int kCount = 4;

    explicit StreamDialogs(cMemPool* pool)
    {
        for (int i = 0; i < kCount; ++i) {
            LoadedDialog* const dialog = gcUIDialog::New<LoadedDialog>(pool, nullptr);
            dialog->SetGUID(cGUID(0x5EED, 0xD1A0u + static_cast<uint32_t>(i)));
            cManager::Add(dialog);
            dialog->MarkLoaded();
            m_dialogs[i] = dialog;
        }
    }
    ~StreamDialogs()
    {
        for (gcUIDialog* dialog : m_dialogs) {
            delete dialog;
        }
    }
    StreamDialogs(const StreamDialogs&) = delete;
    StreamDialogs& operator=(const StreamDialogs&) = delete;

    gcUIDialog* Get(int index) const { return m_dialogs[index]; }

private:
    gcUIDialog* m_dialogs[kCount] = {};
};

} // namespace fuzz
