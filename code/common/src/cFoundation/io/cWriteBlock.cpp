#include "cFoundation/io/cWriteBlock.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cGUID.h"
#include "cFoundation/system/cLog.h"

static_assert(sizeof(bool) == 1 && sizeof(short) == 2 && sizeof(int) == 4 && sizeof(float) == 4,
    "block fields are written as they lie in memory");

cWriteBlock::cWriteBlock(cFile& file, unsigned int version)
    : m_file(file)
{
    PadToWord();
    m_endOffsetAt = m_file.GetCurrentPos() + 4;
    Write(static_cast<unsigned int>(kStartMarker));
    Write(0u); // the end offset, known when the block closes
    Write(version);
}

void cWriteBlock::End()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    PadToWord();
    const unsigned int end = m_file.GetCurrentPos();
    m_file.SetCurrentPos(m_endOffsetAt);
    Write(end);
    m_file.SetCurrentPos(end);
    Write(static_cast<unsigned int>(kEndMarker));
}

void cWriteBlock::PadToWord()
{
    static constexpr unsigned char kZeros[4] = {};
    const unsigned int misalignment = m_file.GetCurrentPos() % 4;
    if (misalignment != 0) {
        m_file.WriteElements(kZeros, 4 - misalignment, 1);
    }
}

void cWriteBlock::WriteElements(const void* values, int count, int elementSize)
{
    if (count > 0) {
        m_file.WriteElements(values, static_cast<uint64_t>(count), elementSize);
    }
}

void cWriteBlock::Write(char value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(unsigned char value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(bool value) { Write(static_cast<unsigned char>(value ? 1 : 0)); }
void cWriteBlock::Write(short value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(unsigned short value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(char16_t value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(int value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(unsigned int value) { WriteElements(&value, 1, sizeof(value)); }
void cWriteBlock::Write(float value) { WriteElements(&value, 1, sizeof(value)); }

void cWriteBlock::Write(const cGUID& guid)
{
    Write(guid.word0);
    Write(guid.word1);
}

void cWriteBlock::Write(int count, const char* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const unsigned char* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const bool* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const short* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const unsigned short* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const char16_t* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const int* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const unsigned int* values) { WriteElements(values, count, sizeof(*values)); }
void cWriteBlock::Write(int count, const float* values) { WriteElements(values, count, sizeof(*values)); }

void cWriteBlock::WriteRaw(int size, const void* data)
{
    WriteElements(data, size, 1);
}

void cWriteBlock::WriteBase(const cBase* object)
{
    const cType* const type = object != nullptr ? object->GetType() : nullptr;
    if (object != nullptr && type == nullptr) {
        cLogError_("cWriteBlock: an object of an unregistered class is written as none in [%s].",
            m_file.GetFilename());
    }
    if (type == nullptr) {
        Write(static_cast<unsigned int>(kNullTypeId));
        return;
    }
    Write(type->GetTypeId());
    object->Write(m_file);
}
