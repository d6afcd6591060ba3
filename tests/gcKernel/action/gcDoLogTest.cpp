// The Log action: comments that never run, log lines with their numbers, and the stored
// message that must fit its block.

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoLog.h"

namespace {

// Offers a way to build a log action and a way to run it while the log is captured. Actions made
// from the pool belong to the test, which deletes them unless an event holds them.
class gcDoLogTest : public ScriptTest {
protected:
    // Arguments come as pairs of slot and value, so a test can leave a gap: {1, 2.0} and {2, 1.0}
    // leave slot 0 empty. The caller deletes the action.
    gcDoLog* MakeLog(gcDoLog::gcLogType type, const char* message, std::initializer_list<std::pair<int, float>> args)
    {
        gcDoLog* const log = gcDoLog::New(&m_pool, nullptr);
        log->SetLogType(type);
        log->SetMessage(message);
        for (const auto& [slot, value] : args) {
            log->SetChild(slot, tConstant::Make(&m_pool, value));
        }
        return log;
    }
    // The lines logged while the action runs in a frame.
    std::vector<std::string> Logged(const gcDoLog& log, float* result = nullptr)
    {
        // The capture starts just before the action runs and ends on return, so lines logged while
        // the test was being set up are not counted.
        const LogCapture capture;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        const float answer = log.Evaluate();
        if (result != nullptr) {
            *result = answer;
        }
        return capture.Messages();
    }
};

// The log is placed before a probe in an event's list. That the probe runs and no line appears
// shows that a commented action is skipped without stopping the list.
TEST_F(gcDoLogTest, ANewLogIsACommentedOutGreenCommentThatTheListPassesOver)
{
    gcEvent* const event = gcEvent::New(&m_pool, nullptr);
    gcDoLog* const log = gcDoLog::New(&m_pool, event);
    event->GetExpressions().AddExpression(log);
    event->GetExpressions().AddExpression(tProbe::Make(&m_pool, 1));
    EXPECT_TRUE(log->IsCommented());
    EXPECT_EQ(TextOf(*log), "// ");
    EXPECT_EQ(log->GetTextColor(), eColor(0xFF008000u));
    const LogCapture capture;
    event->Apply(m_params, m_data);
    EXPECT_EQ(tProbe::s_runs, std::vector<int>({1}));
    EXPECT_TRUE(capture.Messages().empty());
    // Only the event is deleted, because the two expressions were handed to its list.
    delete event;
}

// Changes the type through the property table instead of the setter. The comment flag has to
// follow the type in both directions, while the text colour stays the same.
TEST_F(gcDoLogTest, TheTypeCommentsTheActionOutOrIn)
{
    gcDoLog log(nullptr);
    const cPropertyDesc* const type = gcDoLog::Properties()->FindProperty("Log Type");
    ASSERT_NE(type, nullptr);
    // A new log starts commented, so the order info, comment, alert makes the flag change at every
    // step.
    for (const auto& [value, commented] : {std::pair {gcDoLog::kLogInfo, false}, std::pair {gcDoLog::kComment, true},
             std::pair {gcDoLog::kLogAlert, false}}) {
        ASSERT_TRUE(type->SetValue(log, int32_t(value)));
        // The notification comes after the value is stored, so the action sees the new type when
        // it updates its comment flag.
        type->NotifyChanged(log);
        EXPECT_EQ(log.IsCommented(), commented) << value;
        EXPECT_EQ(log.GetTextColor(), eColor(0xFF008000u));
    }
    const cPropertyDesc* const message = gcDoLog::Properties()->FindProperty("Message");
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->SetValue(log, "Bridge down"));
    EXPECT_STREQ(log.GetMessage(), "Bridge down");
    // A null string must be stored as an empty message. The cast gives the null pointer the string
    // type that the property expects.
    ASSERT_TRUE(message->SetValue(log, static_cast<const char*>(nullptr)));
    EXPECT_STREQ(log.GetMessage(), "");
}

// Numbers are taken from slot 0 upward until one is missing: with slot 0 empty the line is just
// the message, though slots 1 and 2 are filled. The line prints short numbers such as 2.5, where
// the listing prints 2.500.
TEST_F(gcDoLogTest, ALogLineHoldsTheMessageAndTheNumbersUpToTheFirstMissingOne)
{
    // An empty message is logged as question marks, and percent signs come out unchanged, so the
    // message is never used as a format string. The alert type and the unknown type 7 log nothing
    // here, yet still answer 1.
    const struct {
        gcDoLog::gcLogType type;
        const char* message;
        std::initializer_list<std::pair<int, float>> args;
        const char* line; // null: nothing logged
        const char* text;
    } cases[] = {
        {gcDoLog::kLogInfo, "Gate", {{0, 3.0f}, {1, 2.5f}}, "Log: Gate: 3, 2.5", "LogInfo( \"Gate\", 3.000, 2.500 )"},
        {gcDoLog::kLogInfo, "Gate", {{1, 2.0f}, {2, 1.0f}}, "Log: Gate", "LogInfo( \"Gate\" ), 2.000, 1.000"},
        {gcDoLog::kLogInfo, "", {{0, 0.125f}}, "Log: ?\?\?: 0.125", "LogInfo( \"\", 0.125 )"},
        {gcDoLog::kLogInfo, "100%s %d %n done", {}, "Log: 100%s %d %n done", "LogInfo( \"100%s %d %n done\" )"},
        {gcDoLog::kLogAlert, "Gate", {{0, 1.0f}}, nullptr, "LogAlert( \"Gate\", 1.000 )"},
        {static_cast<gcDoLog::gcLogType>(7), "Gate", {}, nullptr, "?\?\?( \"Gate\" )"},
    };
    for (const auto& c : cases) {
        gcDoLog* const log = MakeLog(c.type, c.message, c.args);
        float result = 0.0f;
        const std::vector<std::string> lines = Logged(*log, &result);
        EXPECT_EQ(result, 1.0f);
        if (c.line != nullptr) {
            // The count is asserted first because the next check reads the first element. The text
            // is searched for, not compared, so the captured line may hold more around it.
            ASSERT_EQ(lines.size(), 1u) << c.line;
            EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << c.text;
        }
        EXPECT_EQ(TextOf(*log), c.text);
        delete log;
    }
}

TEST_F(gcDoLogTest, ACommentListsWithOneMarkAndDoesNothing)
{
    gcDoLog* const log = MakeLog(gcDoLog::kComment, "Opens the gate", {});
    EXPECT_EQ(TextOf(*log), "// Opens the gate");
    // Starts at 1 so that the expected 0 must come from the action and not from the initial value.
    float result = 1.0f;
    EXPECT_TRUE(Logged(*log, &result).empty());
    EXPECT_EQ(result, 0.0f);
    // The mark in the listing comes from the type, not from the flag: clearing the flag changes
    // nothing, and a set flag does not add a second mark.
    log->CommentOut(false); // a user un-commented it
    EXPECT_EQ(TextOf(*log), "// Opens the gate");
    delete log;
}

// The limit includes the terminator, so at most kMaxSize - 1 characters are kept.
TEST_F(gcDoLogTest, AMessageLongerThanTheStoredLimitIsCut)
{
    gcDoLog log(nullptr);
    const std::string longer(gcDoLog::gcMessage::kMaxSize + 10, 'x');
    log.SetMessage(longer.c_str());
    EXPECT_EQ(std::string(log.GetMessage()), longer.substr(0, gcDoLog::gcMessage::kMaxSize - 1));
    // The source lies inside the buffer being written, one character further on. The copy has to
    // cope with that overlap, and the result is the old text without its first character, kMaxSize
    // - 2 long.
    log.SetMessage(log.GetMessage() + 1); // from its own bytes
    EXPECT_EQ(std::string(log.GetMessage()), longer.substr(0, gcDoLog::gcMessage::kMaxSize - 2));
}

// The Log block with the message part as given, then type 1 and three empty arguments.
Bytes StoredLog(const std::string& path, const std::function<void(cWriteBlock&)>& message)
{
    // Writes the file at path and also returns its bytes, so one test can compare them and another
    // can read the file. The callback runs between the base part and the type, where the message
    // is stored.
    return WriteDataFile(path, [&](cFile& file) {
        cWriteBlock own(file, gcDoLog::kVersion);
        gcAction(nullptr).gcAction::Write(file);
        message(own);
        own.Write(int(gcDoLog::kLogInfo));
        for (int i = 0; i < gcDoLog::kNumArgs; ++i) {
            own.WriteBase(nullptr);
        }
    });
}

// Compares the whole file byte for byte with one written by hand, so a stray terminator after the
// zero count would be noticed.
TEST_F(gcDoLogTest, AnEmptyMessageIsStoredAsACountOfZeroAndNoBytes)
{
    const TemporaryDataFolder folder;
    gcDoLog* const log = MakeLog(gcDoLog::kLogInfo, "", {});
    const Bytes written = WriteDataFile(folder.Path("log.dat"), [&](cFile& file) { log->Write(file); });
    const Bytes expected = StoredLog(folder.Path("expected.dat"), [](cWriteBlock& block) { block.Write(0); });
    EXPECT_EQ(written, expected);
    delete log;
}

TEST_F(gcDoLogTest, AStoredMessageMustFitItsBlockAndTheLimitAndEndInItsTerminator)
{
    const TemporaryDataFolder folder;
    // The stored count includes the terminator: "abc" is a count of 4 and four bytes. A count of
    // 4000 with four bytes behind it, a negative count, and a count of 3 whose last byte is not
    // zero are each refused.
    const struct {
        const char* what;
        std::function<void(cWriteBlock&)> message;
        bool reads;
    } cases[] = {
        {"whole", [](cWriteBlock& b) { b.Write(4); b.Write(4, "abc"); }, true},
        {"longer than the block", [](cWriteBlock& b) { b.Write(4000); b.Write(4, "abc"); }, false},
        {"negative", [](cWriteBlock& b) { b.Write(-1); }, false},
        {"beyond the limit", [](cWriteBlock& b) {
             // All the bytes are really present and the last one is zero, so neither the block nor
             // the terminator can cause the refusal; only the limit is exceeded, by one.
             const std::string bytes(gcDoLog::gcMessage::kMaxSize + 1, '\0');
             b.Write(int(bytes.size()));
             b.Write(int(bytes.size()), bytes.data());
         }, false},
        {"without its terminator", [](cWriteBlock& b) { b.Write(3); b.Write(3, "abc"); }, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path("log.dat");
        StoredLog(path, c.message);
        const LogCapture log;
        gcDoLog read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(read.Read(file, &m_pool), c.reads) << c.what;
        // A refusal must leave a line in the log, and a good read must leave none. The refused
        // message also stays empty, without any part of the stored bytes.
        EXPECT_EQ(log.Messages().empty(), c.reads) << c.what;
        EXPECT_STREQ(read.GetMessage(), c.reads ? "abc" : "") << c.what;
    }
}

} // namespace
