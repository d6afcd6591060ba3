#include "gcKernel/ui/gcUI.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"

template class cReflected<gcUI, cBase>;

gcUI gcUI::s_fullscreenUI(nullptr);
gcUI* gcUI::s_pCurUI = nullptr;

namespace {

bool IsPointerAvailable()
{
    if (eInputMouse::IsPresent() && !eInputMouse::IsDragging()) {
        return true;
    }
    for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
        if (eInputJoystick::IsPointerEnabled(slot)) {
            return true;
        }
    }
    return false;
}

} // namespace

void gcUIFader::Fade(bool /*fadeIn*/, bool /*restart*/, const cHandleT<eMaterial>& /*material*/, float /*size*/,
                     cTimeValue /*time*/, const gcEvent* /*onCompleted*/, const cHandle& /*participant*/,
                     float /*parameter*/)
{
}

void gcUIFader::Update(cTimeValue /*dt*/) {}

void gcUIFader::OnMemPoolReset(const cMemPool* /*pool*/, unsigned int /*flags*/) {}

void gcUIFader::Reset()
{
    m_nFlags = 0;
    m_remaining = 0;
    m_duration = cTimeValue::TICKS_PER_SECOND;
    m_fLevel = 0.0f;
}

gcUI::gcUI(cBase* owner, uint32_t flags) : cReflected(owner), m_nFlags(flags) {}

gcUI::~gcUI() = default;

gcUI& gcUI::operator=(const gcUI& source)
{
    cBase::operator=(source);
    for (int i = 0; i < kNumFaders; ++i) {
        m_faders[i] = source.m_faders[i];
    }
    m_nFlags = source.m_nFlags;
    return *this;
}

// Stand-ins of the stack until it lands; their callers build against them.
gcUIDialog* gcUI::OpenDialog(gcUIDialog* /*dialog*/, const gcDoUIShowDialog* /*action*/,
                             const cHandle& /*participant1*/, const cHandle& /*participant2*/, float /*param1*/,
                             float /*param2*/, float /*param3*/)
{
    return nullptr;
}
void gcUI::CloseDialog(gcUIDialog* /*dialog*/, const gcDoUIShowDialog* /*action*/, float* /*returnCode*/,
                       bool /*transition*/)
{
}
void gcUI::CloseAllDialogs() {}
bool gcUI::ActualOpenDialog(gcUIDialog* /*dialog*/) { return false; }
bool gcUI::ActualCloseDialog(gcUIDialog* /*dialog*/, bool /*notify*/) { return false; }
void gcUI::DeleteSpawned() {}
gcUIDialog* gcUI::GetFocusedDialog() const { return nullptr; }
gcUIDialog* gcUI::GetPausingDialog() const { return nullptr; }
gcUIDialog* gcUI::GetDialog(int /*index*/) const { return nullptr; }
int gcUI::FindDialog(const gcUIDialog* /*dialog*/) const { return -1; }
gcUIDialog* gcUI::GetActiveSpawnedDialog(const gcUIDialog* dialog) { return const_cast<gcUIDialog*>(dialog); }
int gcUI::GetActiveSpawnedDialogCount(const gcUIDialog* /*dialog*/) { return 0; }
bool gcUI::GetMouseAvailable() { return IsMouseAvailable(); }
void gcUI::GetMousePositions(const eCamera& /*camera*/, const mOCS& /*frame*/, float /*scale*/) {}
void gcUI::CalcMousePos(const mVec2& /*screen*/, const eCamera& /*camera*/, const mOCS& /*frame*/, float /*scale*/,
                        mVec2* /*out*/)
{
}
void gcUI::Write(cOutStream& /*stream*/) const {}
bool gcUI::Read(cInStream& /*stream*/) { return true; }
void gcUI::MemoryCardReplicateDynamic(gcReplicationVisitor& /*visitor*/) {}
void gcUI::OnMemPoolReset(const cMemPool* pool, unsigned int flags) { cBase::OnMemPoolReset(pool, flags); }
void gcUI::RemoveDialog(int /*index*/) {}
void gcUI::RemoveFromDestroyList(gcUIDialog* /*dialog*/) {}
void gcUI::Draw(const eCamera& /*camera*/, const mOCS& /*frame*/, float /*scale*/, const eRect& /*rect*/) {}
void gcUI::DrawLetterbox(const eCamera& /*camera*/, const eRect& /*rect*/) const {}
void gcUI::DrawFullscreenFade(const eCamera& /*camera*/, const eRect& /*rect*/) const {}

void gcUI::Update(cTimeValue /*dt*/)
{
    m_nFlags &= ~kMouseAvailable;
    if (IsPointerAvailable()) {
        m_nFlags |= kMouseAvailable;
    }
}

void gcUI::Reset()
{
    for (gcUIFader& fader : m_faders) {
        fader.Reset();
    }
}

void gcUI::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool gcUI::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
