/*
 * Saves values in two stages: Write appends a record to the active journal file and queues the
 * value, then the thread in Run commits queued values to SQLite in batches. A flush switches
 * journal files, commits, pushes the store to disk and only then empties the file it switched away
 * from. Start replays leftover records before the thread exists. mutex_ guards the queue, the
 * flush counters, the active file and the problem text, and is not held during database work.
 */
#include "platform/services/PrefsWriter.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/JournalRecord.h"
#include "platform/services/ProgressDatabase.h"

namespace rs {
namespace {

using journal::Checksum;
using journal::Put;
using journal::Take;

// One journal record: magic, sequence number, kind, key length, value (8 bytes), key, checksum.
constexpr std::uint32_t kMagic = 0x52535731;  // "RSW1"
// Fields are packed without padding, 23 bytes before the key, so a 5-byte key makes a record of 23
// + 5 + 4 = 32 bytes. A change of field must be made here, in Write and in Replay together.
constexpr std::size_t kHeaderBytes = 4 + 8 + 1 + 2 + 8;
constexpr std::size_t kMaxRecordBytes = kHeaderBytes + PrefsWriter::kMaxKeyBytes + 4;

}  // namespace

// The new object owns the connection and closes it in its destructor. journal_ is built from
// store_, not from the moved-from parameter, so store_ must be declared first.
PrefsWriter::PrefsWriter(std::filesystem::path store, sqlite3* connection)
    : store_(std::move(store)), db_(connection), journal_(store_, ProgressDatabase::kWritesSuffix) {
    queue_.reserve(1024);
}

std::unique_ptr<PrefsWriter> PrefsWriter::Start(const ProgressDatabase& db) {
    sqlite3* connection = db.OpenConnection();
    if (!connection) {
        Log::Warn("progress: '%s' cannot be opened for saving; progress is kept in memory for this run",
                  db.Path().c_str());
        return nullptr;
    }
    std::unique_ptr<PrefsWriter> writer(new PrefsWriter(db.Path(), connection));
    // Comes before the files are opened for appending and before the thread starts, so nothing
    // adds records or uses this connection while old records are read and the files emptied.
    writer->Replay();
    if (!writer->journal_.OpenForAppending()) {
        writer->journalFailed_ = true;
        writer->problem_ = "its journal cannot be written; a write is safe only after the next level";
    }
    writer->thread_ = std::thread(&PrefsWriter::Run, writer.get());
    return writer;
}

PrefsWriter::~PrefsWriter() {
    if (thread_.joinable()) {
        // The flush needs the running thread to answer it, so it must come before stopping_ is set
        // and the thread joined.
        FlushNow();
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    if (db_) sqlite3_close_v2(db_);
}

bool PrefsWriter::Replay() {
    std::vector<Pending> found;
    for (const std::string& bytes : journal_.ReadBoth()) {
        const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = at + bytes.size();
        // A record cut short or garbled (a power cut in the middle of it) ends the file's records.
        while (static_cast<std::size_t>(end - at) >= kHeaderBytes + 4) {
            const unsigned char* start = at;
            if (Take<std::uint32_t>(at) != kMagic) break;
            Pending p;
            p.seq = Take<std::uint64_t>(at);
            const auto kind = Take<std::uint8_t>(at);
            p.keyLength = Take<std::uint16_t>(at);
            const auto value = Take<std::int64_t>(at);
            // The length is checked against both the limit and the bytes left in the file before
            // the key is copied, since a garbled record can claim any length.
            if (kind > 1 || p.keyLength > kMaxKeyBytes ||
                static_cast<std::size_t>(end - at) < p.keyLength + 4u)
                break;
            std::memcpy(p.key.data(), at, p.keyLength);
            at += p.keyLength;
            if (Take<std::uint32_t>(at) != Checksum(start, static_cast<std::size_t>(at - start - 4))) break;
            p.kind = kind == 0 ? PrefKind::Int : PrefKind::Float;
            p.intValue = value;
            std::memcpy(&p.floatValue, &value, sizeof value);
            found.push_back(p);
        }
    }
    if (found.empty()) return true;
    // Either file may hold the later records, so order comes from the sequence numbers. If file 0
    // has number 7 and file 1 has number 5 for one key, 5 is stored first and 7 replaces it.
    std::sort(found.begin(), found.end(), [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
    // Set before the commit is tried, so that records written in this run sort after the old ones
    // even if those stay in the files.
    nextSeq_ = found.back().seq + 1;
    if (!Commit(found) || !FlushToDisk()) {
        Log::Warn("progress: %zu values saved by a run that ended early cannot be put in the store yet (%s)",
                  found.size(), sqlite3_errmsg(db_));
        refused_.clear();
        return false;
    }
    // Only after the flush: a process killed just before this line replays the same values at the
    // next start, which does no harm.
    journal_.EmptyBoth();
    Log::Printf("progress: %zu values saved by a run that ended early were put in the store", found.size());
    return true;
}

void PrefsWriter::Write(std::string_view key, PrefKind kind, int intValue, float floatValue) {
    if (key.size() > kMaxKeyBytes) {
        Log::Printf("progress: a key of %zu bytes is longer than %zu; not saved", key.size(), kMaxKeyBytes);
        return;
    }
    Pending p;
    p.kind = kind;
    p.intValue = intValue;
    p.floatValue = floatValue;
    p.keyLength = static_cast<std::uint16_t>(key.size());
    std::memcpy(p.key.data(), key.data(), key.size());

    unsigned char record[kMaxRecordBytes];
    std::int64_t value = p.intValue;
    // A float's bytes travel in the same eight-byte field as an int, and Replay copies them back
    // out. The kind byte decides which reading Commit uses.
    if (kind == PrefKind::Float) std::memcpy(&value, &p.floatValue, sizeof value);
    {
        // Numbering, journalling and queueing share one lock. Run switches files and takes the
        // queue under the same lock, so a record in the file being retired cannot have its value
        // left behind in the queue.
        std::lock_guard lock(mutex_);
        p.seq = nextSeq_++;
        unsigned char* at = record;
        Put(at, kMagic);
        Put(at, p.seq);
        Put(at, static_cast<std::uint8_t>(kind == PrefKind::Int ? 0 : 1));
        Put(at, p.keyLength);
        Put(at, value);
        std::memcpy(at, key.data(), key.size());
        at += key.size();
        Put(at, Checksum(record, static_cast<std::size_t>(at - record)));
        const auto n = static_cast<std::size_t>(at - record);
        const int fd = journal_.Descriptor(active_);
        // A short write counts as a failure too, because Replay stops at a partial record and
        // would not reach those after it. The value is still queued below and can reach the store.
        if (!journalFailed_ && (fd < 0 || ::write(fd, record, n) != static_cast<ssize_t>(n))) {
            journalFailed_ = true;
            problem_ =
                "its journal cannot be written (the disk may be full); a write is safe only after "
                "the next level";
        }
        queue_.push_back(p);
    }
    wake_.notify_one();
}

void PrefsWriter::Flush() {
    {
        std::lock_guard lock(mutex_);
        ++flushRequested_;
    }
    wake_.notify_one();
}

bool PrefsWriter::FlushNow() {
    std::unique_lock lock(mutex_);
    // The ticket is this request's number. With 4 requested so far it becomes 5, and the wait
    // lasts until a pass that began after request 5 has finished. That needs the writer thread, so
    // the thread itself must not call this.
    const std::uint64_t ticket = ++flushRequested_;
    wake_.notify_one();
    done_.wait(lock, [&] { return flushFinished_ >= ticket; });
    return flushOk_;
}

std::size_t PrefsWriter::Refused() const {
    std::lock_guard lock(mutex_);
    return refused_.size();
}

void PrefsWriter::ReportProblems() {
    std::string problem;
    {
        std::lock_guard lock(mutex_);
        if (problem_.empty() || problemSaid_) return;
        // Copied so that the log call runs without the lock. Each problem is logged once, until
        // Run resets problemSaid_.
        problem = problem_;
        problemSaid_ = true;
    }
    Log::Warn("progress: '%s': %s", store_.c_str(), problem.c_str());
}

void PrefsWriter::Run() {
    std::vector<Pending> batch;
    batch.reserve(1024);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || flushRequested_ > flushFinished_; });
        const bool flushing = flushRequested_ > flushFinished_;
        if (!flushing && queue_.empty()) break;  // stopping, and nothing is left
        // Requests that arrive during the commit get higher numbers and so cause another pass,
        // since their values may have missed this batch. Several requests already waiting are
        // served by one pass.
        const std::uint64_t upTo = flushRequested_;
        std::swap(batch, queue_);
        // From here the frame thread appends to the other journal file; this one empties once its
        // values are in the store and on the disk.
        const int retired = active_;
        if (flushing) active_ = 1 - active_;
        lock.unlock();

        // The lock must be free here: Commit takes it itself, and Write would otherwise wait on
        // the disk.
        bool ok = Commit(batch);
        // Counts values rather than transactions, so kCommitsPerFlush is a number of values.
        commitsSinceFlush_ += batch.size();
        batch.clear();
        // A long level without a boundary still gets its journal copied into the store now and then.
        if (ok && (flushing || commitsSinceFlush_ >= kCommitsPerFlush)) {
            ok = FlushToDisk();
            commitsSinceFlush_ = 0;
        }
        // Also true when no emptying was due, so the branch below runs only after a failed
        // attempt.
        const bool emptied = !(flushing && ok) || journal_.Empty(retired);

        lock.lock();
        if (!emptied) {  // its old values must not be replayed over newer ones: stop journalling
            journalFailed_ = true;
            problem_ = "its journal cannot be emptied; a write is safe only after the next level";
            problemSaid_ = false;
        }
        if (!ok && problem_.empty()) {
            problem_ = std::string("could not be saved to (") + sqlite3_errmsg(db_) +
                       "); progress is kept and tried again";
            problemSaid_ = false;
        } else if (ok && refused_.empty() && !journalFailed_) {
            problem_.clear();
            problemSaid_ = false;
        }
        if (flushing) {
            flushFinished_ = upTo;
            flushOk_ = ok;
            done_.notify_all();
        }
    }
}

// Stores the whole batch in one transaction or none of it. On failure everything, earlier refusals
// included, goes to refused_ in order for the next call.
bool PrefsWriter::Commit(std::vector<Pending>& batch) {
    // Values refused earlier go first, so a later value of the same key wins.
    if (!refused_.empty()) {
        batch.insert(batch.begin(), refused_.begin(), refused_.end());
        std::lock_guard lock(mutex_);
        refused_.clear();
    }
    if (batch.empty()) return true;
    // IMMEDIATE asks for the write lock at once, so a store locked by another writer fails here
    // and not partway through the rows.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* upsert = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                                  -1, &upsert, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < batch.size(); ++i) {
        const Pending& p = batch[i];
        // SQLITE_STATIC lets SQLite read the key in place, which holds because the batch is not
        // changed before the statement is finalized.
        sqlite3_bind_text(upsert, 1, p.key.data(), p.keyLength, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, p.kind == PrefKind::Int ? 0 : 1);
        if (p.kind == PrefKind::Int)
            sqlite3_bind_int64(upsert, 3, p.intValue);
        else
            sqlite3_bind_double(upsert, 3, p.floatValue);
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return true;
    // SQLite ends the transaction itself on some errors, and there is none if BEGIN failed.
    // Autocommit is then on and no rollback is needed.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Refused() reads the list from other threads, hence the lock.
    std::lock_guard lock(mutex_);
    refused_ = batch;
    return false;
}

bool PrefsWriter::FlushToDisk() {
    return ProgressDatabase::FlushToDisk(db_, store_);
}

}  // namespace rs
