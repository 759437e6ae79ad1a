// TextStream: line feed translation, buffer boundaries and reporting of failed writes.
#include "platform/text_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace murke {
namespace {

// An OutputFile that records each write as one chunk and fails the writes
// whose numbers (from 1) are listed.
class RecordingFile final : public OutputFile {
public:
    // Kept apart from the file because text_close destroys the RecordingFile, while the tests
    // still look at what it recorded.
    struct Log {
        std::vector<std::string> chunks;
        bool closed = false;
    };

    // The log is held by reference and must outlive the file and the stream that owns it.
    RecordingFile(Log& log, std::vector<int> failing_writes, bool close_fails = false)
        : log_(log), failing_(std::move(failing_writes)), close_fails_(close_fails) {}

    bool write(std::span<const std::uint8_t> bytes) override {
        // Failed writes count too, so the listed numbers are those of the calls and not of the
        // recorded chunks.
        ++writes_;
        for (const int n : failing_) {
            if (n == writes_) {
                // Nothing is recorded for a failed write, so its bytes are absent from the log.
                return false;
            }
        }
        log_.chunks.emplace_back(bytes.begin(), bytes.end());
        return true;
    }
    bool close() override {
        // Noted even when the close is set to fail, so a test can tell a failed close from one
        // that was never made.
        log_.closed = true;
        return !close_fails_;
    }

private:
    Log& log_;
    std::vector<int> failing_;
    bool close_fails_;
    int writes_ = 0;
};

std::string joined(const RecordingFile::Log& log) {
    std::string all;
    for (const std::string& chunk : log.chunks) {
        all += chunk;
    }
    return all;
}

TEST(TextStream, StoresLineFeedAsCrLfAndEveryOtherByteUnchanged) {
    RecordingFile::Log log;
    TextStream stream;
    stream.file = std::make_unique<RecordingFile>(log, std::vector<int>{});
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The 9 bytes contain three line feeds.
    const std::string text("a\nb\r\x1a\0\xff\n\n", 9);
    EXPECT_TRUE(text_write(stream, text));
    EXPECT_TRUE(text_put(stream, 0x0A));
    EXPECT_TRUE(text_put(stream, 0x1A));
    EXPECT_TRUE(log.chunks.empty()) << "nothing is written before the buffer fills";
    EXPECT_TRUE(text_close(stream));
    EXPECT_TRUE(log.closed);
    // 9 bytes with 3 more for the line feeds, 2 for the line feed put singly and 1 for the end
    // mark make 15. The lone carriage return gains nothing.
    EXPECT_EQ(joined(log), std::string("a\r\nb\r\x1a\0\xff\r\n\r\n\r\n\x1a", 15));
    EXPECT_EQ(stream.file, nullptr);
}

TEST(TextStream, CrLfPairSplitAcrossAFullBuffer) {
    RecordingFile::Log log;
    TextStream stream;
    stream.file = std::make_unique<RecordingFile>(log, std::vector<int>{});
    // The x's leave one free place. The carriage return takes it and the full buffer is written,
    // so the line feed starts the next one.
    EXPECT_TRUE(text_write(stream, std::string(TextStream::buffer_size - 1, 'x') + "\n"));
    ASSERT_EQ(log.chunks.size(), 1U);
    EXPECT_EQ(log.chunks[0], std::string(TextStream::buffer_size - 1, 'x') + "\r");
    EXPECT_TRUE(text_flush(stream));
    ASSERT_EQ(log.chunks.size(), 2U);
    EXPECT_EQ(log.chunks[1], "\n");
    EXPECT_TRUE(text_flush(stream)) << "an empty buffer writes nothing";
    EXPECT_EQ(log.chunks.size(), 2U);
}

TEST(TextStream, LineFeedsNearTheEndOfTheBufferAreWrittenAtTheBufferSize) {
    // Two line feeds and the y take 5 bytes. With room 6 or 5 all fits into one chunk; with 4 the
    // y is left for the second, with 3 a line feed and the y, so that a pair is split, and with 2
    // a whole pair and the y.
    for (const std::size_t room : {6U, 5U, 4U, 3U, 2U}) {
        RecordingFile::Log log;
        TextStream stream;
        stream.file = std::make_unique<RecordingFile>(log, std::vector<int>{});
        const std::string filler(TextStream::buffer_size - room, 'x');
        EXPECT_TRUE(text_write(stream, filler));
        EXPECT_TRUE(text_write(stream, "\n\n"));
        EXPECT_TRUE(text_write(stream, "y"));
        EXPECT_TRUE(text_flush(stream));
        const std::string all = filler + "\r\n\r\ny";
        std::vector<std::string> expected{all.substr(0, std::min(all.size(), TextStream::buffer_size))};
        // With room 5 the buffer is exactly full and already written, so the flush must not add an
        // empty chunk.
        if (all.size() > TextStream::buffer_size) expected.push_back(all.substr(TextStream::buffer_size));
        EXPECT_EQ(log.chunks, expected) << "room " << room;
    }
}

TEST(TextStream, FailedWriteIsReportedByEveryLaterCallUpToTheClose) {
    RecordingFile::Log log;
    TextStream stream;
    stream.file = std::make_unique<RecordingFile>(log, std::vector<int>{1});
    // Leaves 112 places free. Of the 200 b's, 112 fill the buffer, whose write fails, and 88 go
    // into the next one.
    EXPECT_TRUE(text_write(stream, std::string(TextStream::buffer_size - 112, 'a')));
    EXPECT_FALSE(text_write(stream, std::string(200, 'b'))) << "the first buffer write fails here";
    EXPECT_FALSE(text_write(stream, "c")) << "a later call that writes nothing still reports it";
    EXPECT_FALSE(text_put(stream, 'd'));
    EXPECT_FALSE(text_close(stream));
    // The second write, made at the close, succeeds and brings the 88 b's with c and d. The close
    // still answers false because of the first.
    EXPECT_EQ(joined(log), std::string(88, 'b') + "cd") << "the failed buffer is dropped";
}

TEST(TextStream, FailureInsideAPutIsNotLostWhenTheNextWriteSucceeds) {
    RecordingFile::Log log;
    TextStream stream;
    stream.file = std::make_unique<RecordingFile>(log, std::vector<int>{1});
    EXPECT_TRUE(text_write(stream, std::string(TextStream::buffer_size - 1, 'a')));
    (void)text_put(stream, 'b');  // fills the buffer: its write fails
    // Nothing is written to the file by this call, so the false can only come from the failure
    // remembered from the put.
    EXPECT_FALSE(text_write(stream, "c"));
}

TEST(TextStream, CloseReportsAFailedFlushOrCloseAndClosesAnyway) {
    struct Case {
        std::vector<int> failing_writes;
        bool close_fails;
    };
    // In the first case the flush at the close fails and the file's own close succeeds; in the
    // second it is the other way round. Either one alone must make text_close answer false.
    for (const Case& c : {Case{{1}, false}, Case{{}, true}}) {
        RecordingFile::Log log;
        TextStream stream;
        stream.file = std::make_unique<RecordingFile>(log, c.failing_writes, c.close_fails);
        // Still true, as the 4 bytes just sit in the buffer and the file has not been touched.
        EXPECT_TRUE(text_write(stream, "end\x1a"));
        EXPECT_FALSE(text_close(stream));
        EXPECT_TRUE(log.closed);
        // The file is released even after a failure, which leaves the stream closed, and later
        // calls answer false.
        EXPECT_EQ(stream.file, nullptr);
        EXPECT_FALSE(text_write(stream, "x")) << "a closed stream takes nothing";
        EXPECT_FALSE(text_put(stream, 'x'));
    }
}

TEST(TextStream, DestroyingAnOpenStreamWritesItOutAndClosesTheFile) {
    RecordingFile::Log log;
    {
        TextStream stream;
        stream.file = std::make_unique<RecordingFile>(log, std::vector<int>{});
        // The text stays in the buffer until the block ends; the stream's destructor then has to
        // flush it and close the file. The log is declared outside the block to survive that.
        text_write(stream, "tail\n");
    }
    EXPECT_EQ(joined(log), "tail\r\n");
    EXPECT_TRUE(log.closed);
}

}  // namespace
}  // namespace murke
