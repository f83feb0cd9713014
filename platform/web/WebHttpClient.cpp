// HTTP in a page: the browser's fetch, asynchronous. An exchange has the client's deadline (an
// AbortController ends it), its cap on the answer's size (the body is read in pieces and dropped
// past the cap), no redirects (a redirect answers as such, unfollowed), and no cookies. The page's
// origin must be allowed by the endpoint (CORS: see docs/services.md).
#include <emscripten.h>

#include <map>
#include <utility>

#include "platform/services/HttpClient.h"

namespace rs {
namespace {

// One exchange under way, from Start until its answer arrives or Cancel drops it. The client is
// not owned; its destructor cancels, so no entry outlives it.
struct PendingFetch {
    HttpClient* client = nullptr;
    std::function<void(HttpAnswer)> done;
};

std::map<int, PendingFetch>& Pending() {
    static std::map<int, PendingFetch> pending;
    return pending;
}

// The id ties the script's answer to its entry in Pending. Each Start takes a fresh one, so a late
// answer to a cancelled fetch is not taken for that of a newer one.
int gNextFetch = 1;

// The script writes outcomes as plain numbers and rs_fetch_done casts them back, so a reordered
// enum must fail the build.
static_assert(static_cast<int>(HttpAnswer::Outcome::Answered) == 0 &&
              static_cast<int>(HttpAnswer::Outcome::TimedOut) == 1 &&
              static_cast<int>(HttpAnswer::Outcome::TooLarge) == 2 &&
              static_cast<int>(HttpAnswer::Outcome::Failed) == 3 &&
              static_cast<int>(HttpAnswer::Outcome::Cancelled) == 4);

// clang-format off
EM_JS(void, RsFetchStart, (int id, const char* method, const char* url, const char* body, int bodyLength,
                           const char* contentType, const char* headers, int gzip, int timeoutMs,
                           int maxBytes), {
    const fetches = Module.runshotFetches || (Module.runshotFetches = {});
    const controller = new AbortController();
    const state = { controller: controller, why: 3 };
    fetches[id] = state;
    const timer = setTimeout(function() { state.why = 1; controller.abort(); }, timeoutMs);
    const init = { method: UTF8ToString(method), signal: controller.signal, redirect: "manual",
                   credentials: "omit", cache: "no-store", headers: { "Accept": "application/json" } };
    // The caller's own headers, one "name: value" a line.
    UTF8ToString(headers).split("\n").forEach(function(line) {
        // Split at the first colon and space, so the line "X-A: b: c" gives the name X-A and the
        // value "b: c". The empty piece after the last newline has no colon and is skipped.
        const colon = line.indexOf(": ");
        if (colon > 0) init.headers[line.substring(0, colon)] = line.substring(colon + 2);
    });
    let sent = Promise.resolve();
    if (bodyLength > 0) {
        // slice copies the bytes out of the C++ heap, because the fetch and the gzip step read the
        // body after Start has returned and its request is gone.
        const bytes = HEAPU8.slice(body, body + bodyLength);
        init.headers["Content-Type"] = UTF8ToString(contentType);
        if (gzip) {
            // The browser's own gzip; the answer waits until the body is compressed.
            init.headers["Content-Encoding"] = "gzip";
            const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("gzip"));
            // The deadline timer is already running, so the time spent compressing counts against
            // it.
            sent = new Response(stream).arrayBuffer().then(function(b) { init.body = new Uint8Array(b); });
        } else {
            init.body = bytes;
        }
    }
    const finish = function(outcome, status, bytes, error) {
        // Cleared before the check below because a cancelled fetch also ends up here, through its
        // rejected promise.
        clearTimeout(timer);
        if (!fetches[id]) return;  // cancelled: nobody waits for it
        delete fetches[id];
        const length = bytes ? bytes.length : 0;
        // At least one byte is asked for, so an empty body still has a buffer to point at. Both
        // buffers are freed as soon as rs_fetch_done returns, so it has to copy what it keeps.
        const data = _malloc(Math.max(1, length));
        if (length) HEAPU8.set(bytes, data);
        const errorBytes = lengthBytesUTF8(error) + 1;
        const errorText = _malloc(errorBytes);
        stringToUTF8(error, errorText, errorBytes);
        _rs_fetch_done(id, outcome, status, data, length, errorText);
        _free(data);
        _free(errorText);
    };
    const address = UTF8ToString(url);
    sent.then(function() { return fetch(address, init); }).then(async function(response) {
        // With manual redirects the browser hides the real status, so a redirect is reported as
        // answered, with status 300 and an empty body.
        if (response.type === "opaqueredirect") { finish(0, 300, null, ""); return; }
        const declared = Number(response.headers.get("Content-Length") || 0);
        // Turns away an answer that declares itself too long before its body is read. A missing
        // header counts as 0 and passes; the running total below then holds the cap.
        if (declared > maxBytes) {
            state.why = 2;
            controller.abort();
            finish(2, 0, null, "the answer is longer than " + maxBytes + " bytes");
            return;
        }
        const reader = response.body ? response.body.getReader() : null;
        const parts = [];
        let total = 0;
        while (reader) {
            const piece = await reader.read();
            if (piece.done) break;
            total += piece.value.length;
            // Checked before the piece is kept: with a cap of 1000, pieces of 600 and 500 bytes
            // stop at 1100, while a body of exactly 1000 passes.
            if (total > maxBytes) {
                state.why = 2;
                controller.abort();
                finish(2, 0, null, "the answer is longer than " + maxBytes + " bytes");
                return;
            }
            parts.push(piece.value);
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        parts.forEach(function(p) { bytes.set(p, at); at += p.length; });
        finish(0, response.status, bytes, "");
    }).catch(function(err) {
        // An abort rejects the pending fetch or read, and why tells the cause: 1 from the timer, 2
        // from the cap, and still 3 when the request failed by itself.
        if (state.why === 1) finish(1, 0, null, "no complete answer within " + timeoutMs + " ms");
        else if (state.why === 2) finish(2, 0, null, "the answer is longer than " + maxBytes + " bytes");
        else finish(3, 0, null, "no answer (" + (err && err.message ? err.message : err) +
                    "; a page needs the endpoint to allow its origin)");
    });
});

// Removes the entry before aborting, so the rejection that follows finds nothing in finish and
// makes no call into C++.
EM_JS(void, RsFetchAbort, (int id), {
    const fetches = Module.runshotFetches || {};
    const state = fetches[id];
    if (!state) return;
    delete fetches[id];
    state.why = 4;
    state.controller.abort();
});
// clang-format on

HttpAnswer NoWaiting() {
    // Blocking would hold up the event loop that has to deliver the answer, so the waiting calls
    // fail at once.
    HttpAnswer answer;
    answer.outcome = HttpAnswer::Outcome::Failed;
    answer.error = "a page cannot wait for an answer";
    return answer;
}

}  // namespace

HttpClient::HttpClient(HttpUrl url, Options options) : url_(std::move(url)), options_(std::move(options)) {}

HttpClient::~HttpClient() {
    Cancel();
}

HttpAnswer HttpClient::Get() {
    return NoWaiting();
}

HttpAnswer HttpClient::Post(std::string, std::string) {
    return NoWaiting();
}

HttpAnswer HttpClient::Post(HttpRequest) {
    return NoWaiting();
}

// Drops this client's exchanges without calling their done. cancelled_ stays set, which makes a
// later Start answer Cancelled.
void HttpClient::Cancel() {
    cancelled_ = true;
    auto& pending = Pending();
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.client == this) {
            RsFetchAbort(it->first);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::Start(std::string method, HttpRequest request, std::function<void(HttpAnswer)> done) {
    // Here done runs before Start returns; on the normal path it runs later, from the event loop.
    if (cancelled_) {
        HttpAnswer answer;
        answer.outcome = HttpAnswer::Outcome::Cancelled;
        answer.error = "cancelled";
        done(std::move(answer));
        return;
    }
    const int id = gNextFetch++;
    Pending()[id] = PendingFetch{this, std::move(done)};
    const std::string address = url_.ToString();
    std::string headers;
    for (const auto& [name, value] : request.headers) headers += name + ": " + value + "\n";
    // These pointers need to last only for this call, as the script copies the strings and the
    // body before it returns.
    RsFetchStart(id, method.c_str(), address.c_str(), request.body.data(),
                 static_cast<int>(request.body.size()), request.contentType.c_str(), headers.c_str(),
                 request.gzip ? 1 : 0, static_cast<int>(options_.timeout.count()),
                 static_cast<int>(options_.maxAnswerBytes));
}

}  // namespace rs

extern "C" EMSCRIPTEN_KEEPALIVE void rs_fetch_done(int id, int outcome, int status, const char* data,
                                                   int length, const char* error) {
    auto& pending = rs::Pending();
    const auto it = pending.find(id);
    if (it == pending.end()) return;
    // Taken out of the map before it is called, so done may start another exchange or destroy the
    // client.
    std::function<void(rs::HttpAnswer)> done = std::move(it->second.done);
    pending.erase(it);
    rs::HttpAnswer answer;
    answer.outcome = static_cast<rs::HttpAnswer::Outcome>(outcome);
    answer.status = status;
    // The body is copied by its length, so it may hold zero bytes. Other outcomes carry only the
    // error text.
    if (answer.outcome == rs::HttpAnswer::Outcome::Answered)
        answer.body.assign(data, static_cast<std::size_t>(length));
    else
        answer.error = error;
    done(std::move(answer));
}
