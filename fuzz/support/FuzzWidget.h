#pragma once

// What the interface targets and their seed writer share: a widget that draws nothing and
// adds a fixed content, the smallest whole widget, so that the widget base's stored block
// can be written and read before any control exists.

#include "gcKernel/ui/gcUIWidget.h"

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

} // namespace fuzz
