/*
 * Fetches a URL into a partial file over as many attempts as it takes and renames it onto the
 * target once it is whole. downloadControler() probes the size first, then loops over download()
 * with growing pauses between attempts. Within an attempt libcurl calls onHeader, which gathers
 * the answer's headers in an Attempt and decides at the blank line what the body means; onBody
 * then writes by that decision, and download() judges the outcome after the file is closed. The
 * stop flag ties it together: callers set it to cancel, and an attempt sets it itself when trying
 * again would be useless.
 */
#include "download/CurlDown.h"

#include "stage/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A parsed Content-Range value: "bytes 0-99/200", "bytes 0-99/*" or "bytes */200".
struct ContentRange {
    bool valid = false;
    bool unsatisfied = false;  // the "*/size" form of a 416
    int64_t start = -1;
    int64_t end = -1;
    int64_t total = -1;  // -1 when the server says "*"
};

// Reads digits from position on and leaves position at the first character after them. The test
// before the multiplication keeps value * 10 + 9 within int64_t, so an oversized number is refused
// instead of wrapping. No digits at all is also a failure.
bool parseNumber(const std::string& text, size_t& position, int64_t& value)
{
    size_t begin = position;
    value = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
        if (value > (INT64_MAX - 9) / 10)
            return false;
        value = value * 10 + (text[position] - '0');
        ++position;
    }
    return position > begin;
}

// For "bytes 100-199/200" this gives start 100, end 199 and total 200. Fields may already be
// filled when a later part fails to parse, so callers must test valid before they use the others.
ContentRange parseContentRange(const std::string& value)
{
    ContentRange range;
    size_t position = value.find_first_not_of(" \t");
    if (position == std::string::npos || value.compare(position, 6, "bytes ") != 0)
        return range;
    position += 6;
    while (position < value.size() && value[position] == ' ')
        ++position;
    if (position < value.size() && value[position] == '*') {
        ++position;
        range.unsatisfied = true;
    } else {
        if (!parseNumber(value, position, range.start) || position >= value.size() || value[position] != '-')
            return range;
        ++position;
        if (!parseNumber(value, position, range.end) || range.end < range.start)
            return range;
    }
    if (position >= value.size() || value[position] != '/')
        return range;
    ++position;
    if (position < value.size() && value[position] == '*') {
        if (range.unsatisfied)
            return range;  // "*/*" says nothing
        // total stays at -1 here, which decide() reads as a size the server did not tell.
        ++position;
    } else if (!parseNumber(value, position, range.total) || (!range.unsatisfied && range.end >= range.total)) {
        return range;
    }
    // The value is passed in with its line end still attached, so trailing blanks, CR and LF are
    // accepted and anything else makes the range invalid.
    if (value.find_first_not_of(" \t\r\n", position) != std::string::npos)
        return range;
    range.valid = true;
    return range;
}

// Lowers the case of the line but not of the prefix, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& line, const char* prefix)
{
    size_t length = std::char_traits<char>::length(prefix);
    if (line.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string trimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t\r\n");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// What to do with the answer of one attempt, decided when its headers end.
enum class Decision {
    Undecided,
    Append,    // the body continues the bytes on disk
    Rewrite,   // the body is the file from its first byte: empty the file first
    Complete,  // nothing to fetch: the bytes on disk are the whole file
    Restart,   // the answer does not fit: empty the file, fail this attempt
    Refuse,    // not the file (an error page): fail this attempt, keep the bytes
};

// The state of one attempt, shared with libcurl's callbacks on this thread.
struct Attempt {
    CurlDown* transfer = nullptr;
    FILE* file = nullptr;
    // Size of the partial file when the attempt began, and so the first byte asked for in the
    // Range header.
    int64_t offset = 0;
    // The size found by the probe, against which a 416 and an answer without a length are checked.
    int64_t probed = -1;

    long status = 0;
    std::string contentRange;
    bool hasContentLength = false;
    int64_t contentLength = -1;
    bool chunked = false;
    Decision decision = Decision::Undecided;
    bool shortRange = false;  // a 206 that ends before the file does
    int64_t rangeEnd = -1;    // bytes on disk after a 206 that arrived whole
    bool diskError = false;
    // The file may not grow past `limit` bytes; `onDisk` is its size while
    // the body arrives.
    int64_t limit = CurlDown::kMaxFileBytes;
    int64_t onDisk = 0;
    bool tooLarge = false;

    // A new answer begins (after an interim 1xx, say): forget the last one.
    void beginAnswer()
    {
        status = 0;
        contentRange.clear();
        hasContentLength = false;
        contentLength = -1;
        chunked = false;
        decision = Decision::Undecided;
        shortRange = false;
        rangeEnd = -1;
    }

    // Flushes before cutting, or bytes still in the stdio buffer would land in the emptied file
    // later. No seek is needed afterwards: a file that already held bytes is open in append mode,
    // so the next write goes to its new end.
    bool truncate()
    {
        if (std::fflush(file) != 0 || ::ftruncate(::fileno(file), 0) != 0) {
            diskError = true;
            return false;
        }
        return true;
    }

    // Runs once the headers of a final answer are in, before any body byte is written. The status
    // picks the case, and for 206 and 416 the Content-Range must also fit the offset of this
    // attempt.
    void decide()
    {
        const std::string& url = transfer->getUrl();
        if (status == 206) {
            ContentRange range = parseContentRange(contentRange);
            if (range.valid && !range.unsatisfied && range.start == offset) {
                decision = Decision::Append;
            } else if (range.valid && !range.unsatisfied && range.start == 0) {
                // The server sent a range from byte 0 although a later start was asked for, so
                // appending it would repeat the beginning of the file.
                decision = Decision::Rewrite;
            } else {
                stage::log("download %s: partial answer \"%s\" does not continue at byte %lld; starting the file over",
                           url.c_str(), trimmed(contentRange).c_str(), static_cast<long long>(offset));
                decision = Decision::Restart;
                return;
            }
            // With "bytes 100-149/200", end + 1 is 150, which is below 200, so the range is short
            // and the file is not finished even if all of it arrives. An unknown total cannot show
            // this and counts as not short.
            shortRange = range.total >= 0 && range.end + 1 < range.total;
            rangeEnd = range.end + 1;
        } else if (status >= 200 && status < 300) {
            // A whole-file answer to a ranged request replaces what is on disk.
            decision = offset > 0 ? Decision::Rewrite : Decision::Append;
        } else if (status == 416) {
            ContentRange range = parseContentRange(contentRange);
            bool sizeAgrees = !range.valid || !range.unsatisfied || range.total == offset;
            if (offset > 0 && offset == probed && sizeAgrees) {
                decision = Decision::Complete;
            } else {
                stage::log("download %s: range at byte %lld refused (size %lld expected); starting the file over",
                           url.c_str(), static_cast<long long>(offset), static_cast<long long>(probed));
                decision = Decision::Restart;
            }
        } else {
            // Statuses such as 301, 404 or 503 end up here. The partial file is left alone, so a
            // later attempt can still continue from it.
            decision = Decision::Refuse;
        }
    }
};

// libcurl hands over one complete header line per call, and any return value other than the length
// passed in aborts the transfer. The blank line that ends the headers is where the decision falls,
// so everything decide() reads must have been collected before it.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* attempt = static_cast<Attempt*>(user);
    size_t length = size * count;
    std::string line(data, length);
    if (startsWithNoCase(line, "http/")) {
        attempt->beginAnswer();
        size_t space = line.find(' ');
        // In "HTTP/1.1 206 Partial Content" the number after the first space gives 206. A line
        // without a space gives 0, which the blank-line branch treats like an interim answer.
        attempt->status = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
    } else if (line == "\r\n" || line == "\n") {
        if (attempt->status < 200)
            return length;
        attempt->decide();
        if (attempt->decision == Decision::Append || attempt->decision == Decision::Rewrite) {
            // Must be set before the limit test below and before onBody counts on from it. With 10
            // MB on disk and a limit of 32 MB, an appended body may announce at most 22 MB. An
            // unknown length is -1 and passes, leaving the check to onBody.
            attempt->onDisk = attempt->decision == Decision::Append ? attempt->offset : 0;
            // An announced body that would take the file past the limit is
            // not even begun.
            if (attempt->contentLength > attempt->limit - attempt->onDisk) {
                attempt->tooLarge = true;
                return 0;
            }
        }
        switch (attempt->decision) {
        case Decision::Append:
            return length;
        case Decision::Rewrite:
            return attempt->truncate() ? length : 0;
        case Decision::Restart:
            attempt->truncate();
            return 0;  // ends the transfer; nothing of this answer is kept
        default:
            // Complete and Refuse need no body, so the transfer is cut off here. libcurl reports
            // that as an error, which is why download() looks at the decision for Complete and not
            // at the result.
            return 0;
        }
    } else if (startsWithNoCase(line, "content-range:")) {
        attempt->contentRange = line.substr(14);
    } else if (startsWithNoCase(line, "content-length:")) {
        attempt->hasContentLength = true;
        const std::string value = trimmed(line.substr(15));
        char* end = nullptr;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        // Text that is not a plain number leaves the length at -1. A number too big for strtoll
        // comes back as the largest long long and so fails the limit test.
        if (!value.empty() && end && *end == '\0' && parsed >= 0)
            attempt->contentLength = parsed;
    } else if (startsWithNoCase(line, "transfer-encoding:")) {
        std::string value = line.substr(18);
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        attempt->chunked = value.find("chunked") != std::string::npos;
    }
    return length;
}

// Writes the body at the end of the partial file. Returning fewer bytes than were delivered makes
// libcurl end the transfer, and the flags set on the way tell download() why.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* attempt = static_cast<Attempt*>(user);
    if (attempt->decision != Decision::Append && attempt->decision != Decision::Rewrite)
        return 0;
    // A body that goes on past the limit (a server streaming without end)
    // ends here, before it fills the disk.
    if (int64_t(size * count) > attempt->limit - attempt->onDisk) {
        attempt->tooLarge = true;
        return 0;
    }
    size_t written = std::fwrite(data, size, count, attempt->file);
    if (written != count)
        attempt->diskError = true;
    attempt->onDisk += int64_t(written * size);
    return written * size;
}

// A nonzero return tells libcurl to abort, so a stop takes effect at the next progress call.
int onTransferInfo(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t)
{
    return static_cast<CurlDown*>(user)->reportProgress(expected, received) ? 0 : 1;
}

// The probe only needs to end early when the transfer is stopped.
int onProbeInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<CurlDown*>(user)->isStopped() ? 1 : 0;
}

void restrictToHttp(CURL* easy)
{
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

}  // namespace

// partialPath is built from the member filePath, since the path argument has been moved from by
// then. This relies on filePath being declared before partialPath in the class.
CurlDown::CurlDown(std::string url, std::string path)
    : filePath(std::move(path)), partialPath(filePath + ".part"), url(std::move(url))
{
}

void CurlDown::setStopDown()
{
    {
        // The flag changes under the mutex so that it cannot slip in between a waiter's check of
        // isStop and its going to sleep; the notification would then be missed and the pause would
        // run its full length.
        std::lock_guard<std::mutex> lock(pauseMutex);
        isStop = true;
    }
    pauseSignal.notify_all();
}

void CurlDown::setRetryPauses(std::chrono::milliseconds first, std::chrono::milliseconds longest)
{
    firstPause = first;
    // Keeps the upper bound from falling below the first pause.
    longestPause = std::max(first, longest);
}

int64_t CurlDown::getLocalFileLength() const
{
    struct stat info {};
    if (::stat(partialPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<int64_t>(info.st_size);
}

// Asks for the headers alone. Any status but 200, a failed request or a missing length (libcurl
// gives -1) yields a size that downloadControler() rejects.
double CurlDown::getDownloadFileLenth()
{
    double size = -1;
    if (CURL* easy = curl_easy_init()) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        // Keeps libcurl from using signals for its timeouts, which is needed when transfers run on
        // worker threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HEADER, 0L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeout));
        // libcurl calls the progress function only when NOPROGRESS is 0.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProbeInfo);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        restrictToHttp(easy);
        if (curl_easy_perform(easy) == CURLE_OK) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            curl_off_t length = -1;
            if (code == 200 && curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
                size = static_cast<double>(length);
        }
        curl_easy_cleanup(easy);
    }
    totalLength = size;
    return size;
}

bool CurlDown::reportProgress(int64_t expected, int64_t received)
{
    if (isStop)
        return false;
    if (totalLength != 0 && received != 0 && delegate) {
        // expected and received cover this answer alone, so the bytes already on disk are
        // totalLength - expected. With a total of 200, an answer of 100 and 50 received, this is
        // (200 - 100 + 50) / 200, or 75 percent. libcurl passes 0 for an unknown length, which can
        // lift the result above 100, hence the clamp.
        double percent = (totalLength - static_cast<double>(expected) + static_cast<double>(received)) / totalLength * 100;
        delegate->onProgress(std::clamp(percent, 0.0, 100.0), this, url);
    }
    return true;
}

// Returns false both for an attempt worth repeating and for one that is not; the second kind also
// sets the stop flag, which downloadControler() checks first.
bool CurlDown::download()
{
    struct stat info {};
    bool exists = ::stat(partialPath.c_str(), &info) == 0;
    FILE* file = std::fopen(partialPath.c_str(), exists ? "ab+" : "wb+");
    if (!file) {
        stage::log("download %s: %s cannot be opened; giving up", url.c_str(), partialPath.c_str());
        setStopDown();
        return false;
    }
    Attempt attempt;
    attempt.transfer = this;
    attempt.file = file;
    attempt.offset = getLocalFileLength();
    attempt.probed = static_cast<int64_t>(totalLength);
    attempt.limit = maxBytes;

    CURL* easy = curl_easy_init();
    CURLcode result = CURLE_FAILED_INIT;
    if (easy) {
        std::string range = std::to_string(attempt.offset) + "-";
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeout));
        restrictToHttp(easy);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &attempt);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &attempt);
        // A plain Range header: libcurl's own resume logic would take a 416
        // for a finished file and refuse a whole-file answer outright.
        if (attempt.offset > 0)
            curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        result = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
    }
    // Closing writes out what stdio still buffers, so a full disk may show up only here. It must
    // come before the size check and the rename below, which rely on the bytes being in the file.
    if (std::fclose(file) != 0)
        attempt.diskError = true;

    bool complete = false;
    // The causes noted by the callbacks are tested before libcurl's result, because an abort from
    // a callback shows there only as a general error.
    if (attempt.tooLarge) {
        // No picture is this large: another attempt would bring more of the same.
        stage::log("download %s: the file would pass %lld bytes; giving up", url.c_str(),
                   static_cast<long long>(maxBytes));
        // Setting the stop flag is how an attempt rules out another one: downloadControler() then
        // discards the partial file and returns without calling the delegate.
        setStopDown();
    } else if (attempt.diskError) {
        // The disk is full or not writable: another attempt would fail alike.
        stage::log("download %s: writing %s failed; giving up", url.c_str(), partialPath.c_str());
        setStopDown();
    } else if (attempt.decision == Decision::Complete) {
        complete = true;
    } else if (result == CURLE_OK && attempt.status >= 200 && attempt.status < 300 &&
               (attempt.decision == Decision::Append || attempt.decision == Decision::Rewrite)) {
        // An answer without a length may have been cut where the connection
        // ended: the range it announced, or else the probed size, tells.
        int64_t onDisk = getLocalFileLength();
        // After "bytes 100-199/200" the file must hold exactly 200 bytes. For other answers,
        // libcurl itself reports a body that falls short of its Content-Length or a broken chunked
        // body as an error, so just the answers with neither are compared with the probe.
        if (attempt.status == 206)
            complete = !attempt.shortRange && onDisk == attempt.rangeEnd;
        else if (!attempt.hasContentLength && !attempt.chunked && attempt.probed > 0)
            complete = onDisk == attempt.probed;
        else
            complete = true;
    }
    if (!complete)
        return false;
    // Replaces an existing target in one step, so a reader of that name finds either the old file
    // or the whole new one.
    if (std::rename(partialPath.c_str(), filePath.c_str()) != 0) {
        stage::log("download %s: %s cannot be put in place; giving up", url.c_str(), filePath.c_str());
        setStopDown();
        return false;
    }
    return true;
}

void CurlDown::discardPartial()
{
    ::unlink(partialPath.c_str());
}

// A replaced pause function may return true although a stop came in meanwhile, so the flag is
// checked again. The built-in wait tests the flag before sleeping and returns at once if it is
// already set.
bool CurlDown::pauseBeforeRetry(std::chrono::milliseconds length)
{
    if (pauseFunction)
        return pauseFunction(length) && !isStop;
    std::unique_lock<std::mutex> lock(pauseMutex);
    pauseSignal.wait_for(lock, length, [this] { return isStop.load(); });
    return !isStop;
}

void CurlDown::downloadControler()
{
    double size = getDownloadFileLenth();
    // Tested before the size, because a stop also makes the probe fail and would otherwise be
    // reported as ERROR_PROBE.
    if (isStop) {
        discardPartial();
        return;
    }
    if (size <= 0 || size > static_cast<double>(maxBytes)) {
        if (size <= 0)
            stage::log("download %s: the server gave no size; nothing is fetched", url.c_str());
        else
            stage::log("download %s: the server gives %.0f bytes, past the limit of %lld; nothing is fetched",
                       url.c_str(), size, static_cast<long long>(maxBytes));
        discardPartial();
        if (delegate)
            delegate->onError(ErrorCode::ERROR_PROBE);
        return;
    }
    std::chrono::milliseconds pause = firstPause;
    for (;;) {
        // Taken before the attempt so that the growth of the partial file can be measured after
        // it.
        int64_t before = getLocalFileLength();
        // While isPause is set no attempt is made; the loop just waits, with pauses that grow as
        // after failures, until it is stopped.
        bool succeeded = !isPause && download();
        if (isStop) {
            // If the stop came in after the attempt had finished, the file is already at its
            // target and stays there, but onSuccess is not called.
            if (!succeeded)
                discardPartial();
            return;
        }
        if (succeeded) {
            if (delegate)
                delegate->onSuccess(filePath);
            return;
        }
        // An attempt that brought new bytes shows the server is delivering, so waiting starts
        // small again. One that emptied the file leaves it no longer than before and does not
        // count.
        if (getLocalFileLength() > before)
            pause = firstPause;
        if (!pauseBeforeRetry(pause)) {
            discardPartial();
            return;
        }
        // With the default values the waits are 500, 1000, 2000, 4000 and then 8000 milliseconds
        // for as long as nothing arrives.
        pause = std::min(pause * 2, longestPause);
    }
}
