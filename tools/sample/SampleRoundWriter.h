#pragma once

// SampleRoundWriter: the round a map of the sample data plays, in the map's own groups and
// pool, with the system's own classes: three dialogs of the full-screen interface in a font
// baked from the title's TrueType file (the keys for kKeysSeconds from the start, the flames
// while anything burns, and the time taken with how to play again once the last flame is
// gone), the map variables and timers whose scripts show them, and the restart the player
// asks for with Space or the controller's first button, which starts the game again on the
// same map. GUIDs and texts come from SampleLayout.h. Main thread; the map and the files
// outlive the writer.

#include "sample/SampleFiles.h"

#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"

#include "eRuntime/render/eSprite.h"

#include "cFoundation/system/cGUID.h"

#include "mAlgebra/mVec2.h"

#include <initializer_list>

class cBase;
class cMemPool;
class eFont;
class gcDoEvaluation;
class gcExpression;
class gcExpressionList;
class gcMap;
class gcStringTable;
class gcUIDialog;
class gcUITextControl;
class gcVariable;

namespace sample {

class SampleRoundWriter {
public:
    // The map's objects go into map's groups, the files of the external ones into files.
    SampleRoundWriter(gcMap& map, FactoryFiles& files);

    // The round. flames is a new expression giving every burning flame of the map, which the
    // round takes. False when a part cannot be made or the font file cannot be baked.
    bool AddRound(gcExpression* flames);

private:
    // A text line of a dialog: its string's slot in the round's table and its "^" numbers.
    struct Line {
        int string;
        int numbers;
    };

    template <class T>
    T* Add(int group, const cGUID& guid, const char* name);
    // The round's font, baked from the title's font file; null when it cannot be.
    eFont* AddFont();
    // The round's texts, one slot each.
    gcStringTable* AddStrings();
    // A dialog of the full-screen interface at origin (pushed by offset pixels), which never
    // pauses or takes the focus, showing lines one under the other in font; null when a part
    // cannot be made.
    gcUIDialog* AddDialog(const cGUID& guid, const char* name, eSprite::eOrigin origin, const mVec2& offset,
                          const eFont& font, const gcStringTable& strings, std::initializer_list<Line> lines);
    // The dialog's text control of line index.
    static gcUITextControl* LineOf(const gcUIDialog& dialog, int index);
    // The per-frame steps, in the round timer's update: the time, the flame count, the end and
    // the restart.
    void AddRoundSteps(gcExpressionList& frame, cBase* owner, gcExpression* flames);
    // The end's steps: the fire-out dialog with the time taken in place of the flames, and
    // the log line.
    void AddEndSteps(gcExpressionList& steps, cBase* owner);

    // Script parts, each made in the map's pool with no owner until a slot or a list takes it.
    gcExpression* Number(float number) const;
    gcExpression* Value(gcVariable& variable) const;
    gcExpression* Unary(gcValUnaryOp::gcOp op, gcExpression* x) const;
    gcExpression* Binary(gcValBinaryOp::gcOp op, gcExpression* left, gcExpression* right) const;
    // Number "^" index of the dialog's line.
    gcExpression* LineNumber(const gcUIDialog& dialog, int line, int index) const;
    // 1 in the update Space or the default controller's first button goes down.
    gcExpression* PlayAgainPressed() const;
    gcExpression* Assign(gcExpression* target, gcExpression* source, gcDoSetValue::gcOp op = gcDoSetValue::kAssign) const;
    // Shows the dialog on the full-screen interface, without taking the focus, or hides it.
    gcExpression* Show(gcUIDialog& dialog, bool show) const;
    // "if (condition)"; its then and else lists take the steps.
    gcDoEvaluation* If(gcExpression* condition) const;
    // expression at the end of list, owned by owner, which holds the list.
    static void Append(gcExpressionList& list, cBase* owner, gcExpression* expression);

    gcMap& m_map;
    cMemPool* m_pool;
    FactoryFiles& m_files;
    gcVariable* m_pSeconds = nullptr;
    gcVariable* m_pBurning = nullptr;
    gcVariable* m_pOver = nullptr;
    gcVariable* m_pFlames = nullptr; // of the update
    gcUIDialog* m_pKeys = nullptr;
    gcUIDialog* m_pFlamesDialog = nullptr;
    gcUIDialog* m_pFireOut = nullptr;
};

} // namespace sample
