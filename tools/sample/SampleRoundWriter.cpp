/*
 * Builds a map's round as data: variables, timers, dialogs and trees of script expressions that
 * run later, when the game plays the map. AddRound leads: it makes the variables, timers, font and
 * strings first, then the dialogs that need the font and strings, and last the scripts that point
 * at them all. The scripts pass their state from one update to the next through the map variables,
 * with burning and over as one-way latches. Small helpers make one expression each, and every
 * expression must end up in a parent's slot or, through Append, in a list.
 */
#include "sample/SampleRoundWriter.h"

#include "sample/SampleLayout.h"

#include "builders/FontBuilder.h"

#include "gcKernel/action/gcDoConsoleOp.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValUITextParam.h"
#include "gcKernel/value/gcValVariable.h"

#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <stb_image_write.h>

#include <memory>

namespace sample {

namespace {

// The round's texts, by their slots in its string table.
enum RoundString : int { kKeysString, kFlamesString, kFireOutString, kPlayAgainString, kNumRoundStrings };
// Indexed by RoundString, so the order must match the enum; a slot added there without a text here
// would hold a null pointer.
constexpr const char16_t* kRoundTexts[kNumRoundStrings] = {kKeysText, kFlamesText, kFireOutText, kPlayAgainText};

constexpr float kLineWidth = 900.0f; // pixels of a 720-line screen, wide enough for any text
// Half the font's height is left over as spacing, so a dialog of two lines is three font heights
// tall.
constexpr float kLineHeight = 1.5f * kRoundFontHeight;
constexpr float kScreenMargin = 24.0f; // pixels between a top dialog and the screen's edge (y runs up)
constexpr float kLongestRound = 24.0f * 3600.0f; // seconds the round timer runs

} // namespace

// The pool is looked up from the map's own address, so what the writer makes is allocated beside
// the map it joins.
SampleRoundWriter::SampleRoundWriter(gcMap& map, FactoryFiles& files)
    : m_map(map)
    , m_pool(cMemPool::GetPoolFromPtr(&map))
    , m_files(files)
{
}

// Makes the object in the map's group and records it with the files in one call; callers test the
// result for null before using it.
template <class T>
T* SampleRoundWriter::Add(int group, const cGUID& guid, const char* name)
{
    return m_files.AddNew<T>(m_map.GetGroup(group), m_pool, guid, name);
}

eFont* SampleRoundWriter::AddFont()
{
    // Shared because the image callback below holds its own reference, which keeps the baked page
    // alive for as long as the callback is kept.
    const auto builder = std::make_shared<FontBuilder>();
    // Baking comes before any Add, so a font file that cannot be baked leaves no texture, material
    // or font behind in the map.
    if (!builder->Bake(kTitleFontFile, kRoundFontHeight)) {
        return nullptr;
    }
    // These three take fixed GUIDs, while the string table and the dialogs derive theirs from the
    // map's GUID.
    eTextureMap* const page = Add<eTextureMap>(gcMap::kTextures, guid::kRoundFontTexture, "Round Font");
    eStandardSpriteMtl* const material = Add<eStandardSpriteMtl>(gcMap::kMaterials, guid::kRoundFontMaterial, "Round Font");
    eFont* const font = Add<eFont>(gcMap::kFonts, guid::kRoundFont, "Round");
    if (page == nullptr || material == nullptr || font == nullptr) {
        return nullptr;
    }
    m_files.AddImage(page, [builder](const char* path) {
        // The last argument is the bytes in one row of the page, its width times its channels; stb
        // returns 0 on failure, which becomes false here.
        return stbi_write_png(path, FontBuilder::kPageSize, FontBuilder::kPageSize, FontBuilder::kChannels,
                   builder->GetPage().data(), FontBuilder::kPageSize * FontBuilder::kChannels) != 0;
    });
    material->SetTexture(eStandardSpriteMtl::kDiffuse, cHandleT<eTexture>(page));
    material->SetBlendMode(eMaterial::kBlendTransparent);
    // Text is drawn over the scene whatever its depth, and leaves no depth of its own for later
    // drawing to test against.
    material->SetSpriteFlag(eSpriteMtl::kNoZTest | eSpriteMtl::kNoZWrite, true);
    builder->Fill(*font, cHandleT<eSpriteMtl>(material), m_pool);
    return font;
}

gcStringTable* SampleRoundWriter::AddStrings()
{
    gcStringTable* const strings =
        Add<gcStringTable>(gcMap::kStringTables, guid::OfMap(guid::kRoundStrings, m_map.GetGUID()), "Round");
    if (strings != nullptr) {
        strings->SetNumStrings(kNumRoundStrings);
        for (int slot = 0; slot < kNumRoundStrings; ++slot) {
            strings->Set(slot, kRoundTexts[slot]);
        }
    }
    return strings;
}

gcUIDialog* SampleRoundWriter::AddDialog(const cGUID& guid, const char* name, eSprite::eOrigin origin,
                                          const mVec2& offset, const eFont& font, const gcStringTable& strings,
                                          std::initializer_list<Line> lines)
{
    gcUIDialog* const dialog = Add<gcUIDialog>(gcMap::kDialogs, guid::OfMap(guid, m_map.GetGUID()), name);
    if (dialog == nullptr) {
        return nullptr;
    }
    dialog->SetFlag(gcUIDialog::kFullScreen, false);
    dialog->SetFlag(gcUIDialog::kPausesGame, false); // the round goes on under it
    dialog->SetFlag(gcUIDialog::kNoFocus | gcUIDialog::kNoMouse, true);
    dialog->SetOrigin(origin);
    // The box grows with the number of lines and must agree with the grid's rows set below.
    const mVec2 size(kLineWidth, kLineHeight * static_cast<float>(lines.size()));
    dialog->GetProperties()->FindProperty("Offset")->SetValue(*dialog, offset);
    dialog->GetProperties()->FindProperty("Size")->SetValue(*dialog, size);
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    root.SetDimensions(static_cast<int>(lines.size()), 1);
    // One reference for each slot of the table, picked by Line::string; the array and the table
    // are both sized by kNumRoundStrings, so they must stay equal.
    gcStringRef texts[kNumRoundStrings];
    strings.BuildSubObjectList(texts, nullptr);
    int row = 0;
    for (const Line& line : lines) {
        gcUITextControl* const text = gcUITextControl::New(m_pool, nullptr);
        if (text == nullptr) {
            return nullptr;
        }
        text->SetName(name);
        text->SetControlFlag(gcUIControl::kUseSpriteSize, false);
        text->SetSpriteSize(0, kLineWidth);
        text->SetSpriteSize(1, kLineHeight);
        text->SetFont(cHandleT<eFont>(&font));
        // The box is 900 pixels wide however short the text, so centred text would start far from
        // the corner; a dialog in the upper left aligns its text left instead.
        text->SetJustification(origin == eSprite::kUpperLeft ? eSprite::kMidLeft : eSprite::kMidCenter);
        text->SetTextControlFlag(gcUITextControl::kDropShadowText, true); // readable over the flames' glow
        // The count of "^" numbers the line holds, which bounds the index that LineNumber may be
        // given for it.
        text->SetNumTextFloatParams(line.numbers);
        text->SetText(texts[line.string], 0, -1); // without a buffer of its own the control keeps the reference
        // Rows follow the order of the list, in a single column; LineOf relies on that order to
        // find a line again.
        root.InsertInDrawOrder(gcUICell(static_cast<int16_t>(row++), 0), text, nullptr);
        text->InsertIntoDialog(dialog);
    }
    return dialog;
}

// The cast holds because AddDialog puts nothing but text controls into a dialog; index is the
// line's place in the list given there.
gcUITextControl* SampleRoundWriter::LineOf(const gcUIDialog& dialog, int index)
{
    return static_cast<gcUITextControl*>(dialog.GetControlByIndex(index));
}

// Takes flames whatever the outcome: both early returns delete it, and otherwise it ends up inside
// the round's scripts, so the caller must not use or free it afterwards.
bool SampleRoundWriter::AddRound(gcExpression* flames)
{
    m_pSeconds = Add<gcVariable>(gcMap::kVariables, guid::kRoundSeconds, "Round Seconds");
    m_pBurning = Add<gcVariable>(gcMap::kVariables, guid::kRoundBurning, "Round Burning");
    m_pOver = Add<gcVariable>(gcMap::kVariables, guid::kRoundOver, "Round Over");
    m_pFlames = Add<gcVariable>(gcMap::kVariables, guid::kRoundFlames, "Round Flames");
    gcTimer* const round = Add<gcTimer>(gcMap::kTimers, guid::kRoundTimer, "Round");
    gcTimer* const keys = Add<gcTimer>(gcMap::kTimers, guid::kKeysTimer, "Keys");
    const eFont* const font = AddFont();
    const gcStringTable* const strings = AddStrings();
    if (m_pSeconds == nullptr || m_pBurning == nullptr || m_pOver == nullptr || m_pFlames == nullptr || round == nullptr ||
        keys == nullptr ||
        font == nullptr || strings == nullptr) {
        delete flames;
        return false;
    }
    // The offset is negative because y runs up: -24 moves the dialog down from the top edge.
    m_pKeys = AddDialog(guid::kKeysDialog, "Keys", eSprite::kUpperCenter, mVec2(0.0f, -kScreenMargin), *font,
        *strings, {{kKeysString, 0}});
    m_pFlamesDialog = AddDialog(guid::kFlamesDialog, "Flames", eSprite::kUpperLeft, mVec2(kScreenMargin, -kScreenMargin),
        *font, *strings, {{kFlamesString, 1}});
    // The first line carries three numbers, which AddEndSteps fills by index 0, 1 and 2; a change
    // to one needs the other changed too.
    m_pFireOut = AddDialog(guid::kFireOutDialog, "Fire Out", eSprite::kMidCenter, mVec2(0.0f, 0.0f), *font,
        *strings, {{kFireOutString, 3}, {kPlayAgainString, 0}});
    // Show and LineNumber take the dialogs by reference, so all three must exist before any script
    // is built.
    if (m_pKeys == nullptr || m_pFlamesDialog == nullptr || m_pFireOut == nullptr) {
        delete flames;
        return false;
    }

    // The keys from the start for kKeysSeconds.
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    // The event owns the expression because it holds the list; the timers' events below do the
    // same for theirs.
    Append(start.GetExpressions(), &start, Show(*m_pKeys, true));
    keys->SetLength(cTimeValue::FromSeconds(kKeysSeconds));
    keys->SetFlag(gcTimer::kFlag_InitiallyActive, true);
    Append(keys->GetOnCompleted().GetExpressions(), &keys->GetOnCompleted(), Show(*m_pKeys, false));

    // The round's steps on every update from the start.
    round->SetLength(cTimeValue::FromSeconds(kLongestRound));
    // Active from the start, since no script here starts the timer; its update event is what
    // drives every step of the round.
    round->SetFlag(gcTimer::kFlag_InitiallyActive, true);
    AddRoundSteps(round->GetOnUpdated().GetExpressions(), &round->GetOnUpdated(), flames);
    return true;
}

// While not over: seconds = the time alive, flames = the count; if (flames > 0) { the first
// time: burning = 1, the flames shown; the count shown } else if (burning) { over = 1, the
// end }. Once over: Space plays again.
void SampleRoundWriter::AddRoundSteps(gcExpressionList& frame, cBase* owner, gcExpression* flames)
{
    // Everything but the restart hangs on this test, so once over is 1 the time and the flame
    // count keep their last values.
    gcDoEvaluation* const playing = If(Binary(gcValBinaryOp::kEqual, Value(*m_pOver), Number(0.0f)));
    Append(frame, owner, playing);
    gcValEventVar* const timeAlive = gcValEventVar::New(m_pool, nullptr);
    // The time comes from the first parameter of the event being run, so these steps belong in a
    // timer's update event.
    timeAlive->Select(gcValEventVar::kEventParameter, gcEventStackData::kParam1);
    Append(playing->GetThen(), playing, Assign(Value(*m_pSeconds), timeAlive));
    // The count is stored once per update and read from the variable afterwards, since the flames
    // expression can sit in only one slot.
    Append(playing->GetThen(), playing, Assign(Value(*m_pFlames), flames));
    gcDoEvaluation* const burns = If(Binary(gcValBinaryOp::kGreater, Value(*m_pFlames), Number(0.0f)));
    Append(playing->GetThen(), playing, burns);
    // Burning is set once and not cleared by these steps. With counts of 0, 0, 3, 1, 0 the first
    // two updates do nothing, the third shows the dialog, the fourth only updates the number, and
    // the fifth ends the round.
    gcDoEvaluation* const first = If(Binary(gcValBinaryOp::kEqual, Value(*m_pBurning), Number(0.0f)));
    Append(burns->GetThen(), burns, first);
    Append(first->GetThen(), first, Assign(Value(*m_pBurning), Number(1.0f)));
    Append(first->GetThen(), first, Show(*m_pFlamesDialog, true));
    Append(burns->GetThen(), burns, Assign(LineNumber(*m_pFlamesDialog, 0, 0), Value(*m_pFlames)));
    // Reached when the count is zero: before the first flame burning is still 0, so a map whose
    // fire has not yet caught does not count as put out.
    gcDoEvaluation* const ended = If(Value(*m_pBurning));
    Append(burns->GetElse(), burns, ended);
    Append(ended->GetThen(), ended, Assign(Value(*m_pOver), Number(1.0f)));
    AddEndSteps(ended->GetThen(), ended);

    // On the else side of the over test, so the press is looked for from the update after the one
    // that ends the round.
    gcDoEvaluation* const again = If(PlayAgainPressed());
    Append(playing->GetElse(), playing, again);
    gcDoConsoleOp* const restart = gcDoConsoleOp::New(m_pool, nullptr);
    restart->SetOp(gcDoConsoleOp::kRestart);
    Append(again->GetThen(), again, restart);
}

void SampleRoundWriter::AddEndSteps(gcExpressionList& steps, cBase* owner)
{
    // The numbers are filled between hiding one dialog and showing the other, so the end dialog
    // appears with its time already set.
    Append(steps, owner, Show(*m_pFlamesDialog, false));
    // "^:^^": the minutes, the tens of the seconds and the seconds' last digit.
    const auto seconds = [this] { return Unary(gcValUnaryOp::kSeconds, Value(*m_pSeconds)); };
    Append(steps, owner, Assign(LineNumber(*m_pFireOut, 0, 0), Unary(gcValUnaryOp::kMinutes, Value(*m_pSeconds))));
    // With a seconds part of 47, 47 / 10 is 4.7 and the floor gives 4; the modulo below gives 7.
    Append(steps, owner, Assign(LineNumber(*m_pFireOut, 0, 1),
        Unary(gcValUnaryOp::kFloor, Binary(gcValBinaryOp::kDivide, seconds(), Number(10.0f)))));
    Append(steps, owner, Assign(LineNumber(*m_pFireOut, 0, 2), Binary(gcValBinaryOp::kModulo, seconds(), Number(10.0f))));
    Append(steps, owner, Show(*m_pFireOut, true));
    gcDoLog* const log = gcDoLog::New(m_pool, nullptr);
    log->SetLogType(gcDoLog::kLogInfo);
    log->SetMessage(kFireOutLogLine);
    log->SetChild(0, Value(*m_pSeconds));
    Append(steps, owner, log);
}

gcExpression* SampleRoundWriter::Number(float number) const
{
    return gcValNumber::Make(m_pool, number);
}

// Makes a new node that points at the variable without owning it; the same kind of node serves as
// a value to read or as the target of Assign.
gcExpression* SampleRoundWriter::Value(gcVariable& variable) const
{
    gcValVariable* const value = gcValVariable::New(m_pool, nullptr);
    value->SetData(&variable);
    return value;
}

gcExpression* SampleRoundWriter::Unary(gcValUnaryOp::gcOp op, gcExpression* x) const
{
    gcValUnaryOp* const value = gcValUnaryOp::New(m_pool, nullptr);
    value->SetOp(op);
    value->SetChild(0, x);
    return value;
}

// Left goes in slot 0 and right in slot 1, an order that matters to the comparison, the division
// and the modulo.
gcExpression* SampleRoundWriter::Binary(gcValBinaryOp::gcOp op, gcExpression* left, gcExpression* right) const
{
    gcValBinaryOp* const value = gcValBinaryOp::New(m_pool, nullptr);
    value->SetOp(op);
    value->SetChild(0, left);
    value->SetChild(1, right);
    return value;
}

// Names the control by dialog and handle, so the line must already be inserted in the dialog;
// index must be below the count of numbers given to that line.
gcExpression* SampleRoundWriter::LineNumber(const gcUIDialog& dialog, int line, int index) const
{
    gcValUITextParam* const value = gcValUITextParam::New(m_pool, nullptr);
    value->SetControl(gcDesiredUIWidgetHelper(&dialog, LineOf(dialog, line)->GetHandle()));
    value->SetParam(index);
    return value;
}

// Tests for the press rather than a held key, so a key already down when the round ends does not
// restart it by itself.
gcExpression* SampleRoundWriter::PlayAgainPressed() const
{
    gcValKeyboardState* const space = gcValKeyboardState::New(m_pool, nullptr);
    space->SetState(gcValKeyboardState::kPressed);
    space->SetKey(eInputKeyboard::kSpace);
    gcValControllerState* const button = gcValControllerState::New(m_pool, nullptr);
    button->SetSource(gcValControllerState::kDefault);
    button->SelectButton(eInputJoystick::kButton1);
    button->SetState(gcValControllerState::kPressed);
    return Binary(gcValBinaryOp::kOr, space, button);
}

gcExpression* SampleRoundWriter::Assign(gcExpression* target, gcExpression* source, gcDoSetValue::gcOp op) const
{
    gcDoSetValue* const set = gcDoSetValue::New(m_pool, nullptr);
    set->SetOp(op);
    set->SetChild(0, target);
    set->SetChild(1, source);
    return set;
}

// One action serves both directions: only kShow follows the argument, while the focus and
// parameter flags are the same for showing and hiding.
gcExpression* SampleRoundWriter::Show(gcUIDialog& dialog, bool show) const
{
    gcDoUIShowDialog* const action = gcDoUIShowDialog::New(m_pool, nullptr);
    action->SetFullscreenUI(true);
    action->SetFlags(gcDoUIShowDialog::kShow, show);
    action->SetFlags(gcDoUIShowDialog::kNoFocus | gcDoUIShowDialog::kNoParameters, true);
    action->SetFlags(gcDoUIShowDialog::kResetFocus, false);
    action->GetDialog().SetHelper(gcDesiredUIDialogHelper(cHandleT<gcUIDialog>(&dialog)));
    return action;
}

// Comes back with empty then and else lists and no owner; the caller appends it to a list and then
// fills its branches, naming it as their owner.
gcDoEvaluation* SampleRoundWriter::If(gcExpression* condition) const
{
    gcDoEvaluation* const evaluation = gcDoEvaluation::New(m_pool, nullptr);
    evaluation->SetChild(0, condition);
    return evaluation;
}

// The owner must be the object that holds the list: the event for a top-level list, the evaluation
// for a then or else list.
void SampleRoundWriter::Append(gcExpressionList& list, cBase* owner, gcExpression* expression)
{
    expression->SetOwner(owner);
    list.AddExpression(expression);
}

} // namespace sample
