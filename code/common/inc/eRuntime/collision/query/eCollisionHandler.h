#pragma once

// eCollisionHandler: the base of the swept and embedded collision handlers: it runs a
// volume's contact generation against every candidate a Cull Sphere query gathered into
// an eCollisionCullBins, handing each the frame of its geometry or collider, and gathers
// the contacts in its eContactCollector for the caller's callback. Its ignore list leaves
// out dynamic geometry or one collider of it. A handler points at, never owns, its bins;
// its collector lives inside it, so a handler allocates nothing. Main thread only, and
// one Run at a time per handler.

#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/query/eCollisionIgnore.h"

#include <cstdint>

class eCollisionCullBins;
class eCollisionInfo;
class mOCS;
class mVec3;

class eCollisionHandler : public eCollisionIgnore {
public:
    // Handler flags.
    static constexpr uint32_t kQuerySkipStatic = 0x001; // the bins' static entries are left alone
    static constexpr uint32_t kQuerySkipDynamic = 0x002;
    static constexpr uint32_t kHandlerSlide = 0x100; // swept handlers slide along what blocks them

    eCollisionHandler() = default;
    eCollisionHandler(const eCollisionHandler&) = delete;
    eCollisionHandler& operator=(const eCollisionHandler&) = delete;

    void SetCullBins(const eCollisionCullBins* bins) { m_pBins = bins; }
    void SetHandlerFlags(unsigned int flags) { m_nFlags = flags; }
    unsigned int GetHandlerFlags() const { return m_nFlags; }
    // The consumer of the contact lists and its data.
    void SetCallback(eContactCollector::cCallback callback, void* userData) { m_collector.SetCallback(callback, userData); }
    // Not cleared by Run: the caller sets it false before.
    void SetResult(bool result) { m_bResult = result; }
    bool GetResult() const { return m_bResult; }
    const eContactCollector& GetCollector() const { return m_collector; }

    // Processes the bins; the result.
    virtual bool Run() = 0;

protected:
    ~eCollisionHandler() = default;

    // The volume's contacts with one candidate, in the frame last set.
    virtual void CollideCandidate(const eCollisionInfo& info) = 0;
    // Brings the volume into a candidate's frame; the collector takes the frame.
    virtual void SetFrame(const mOCS& frame);
    // Whether the volume may touch a collider within radius of centre (world; a negative
    // radius: unknown), so that one out of reach is passed over before its frame is set.
    virtual bool MayReach(const mVec3& centre, float radius) const;

    // Every static entry (unless skipped), then every dynamic one the ignore list keeps,
    // each after its frame when it differs from the previous entry's.
    void ProcessCullBins();
    // The callback on a list that holds contacts; the soft list goes without a collector.
    void Report(int list, bool withCollector);

    eContactCollector m_collector;
    bool m_bResult = false; // a blocking swept or an embedded contact was found

private:
    const eCollisionCullBins* m_pBins = nullptr; // not owned
    uint32_t m_nFlags = 0;
};
