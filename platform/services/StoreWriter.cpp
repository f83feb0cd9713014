#include "platform/services/StoreWriter.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/JournalRecord.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/SqliteStatement.h"

namespace rs {
namespace {

// What can be wrong at once; the line said names each.
enum : unsigned {
    kNoJournal = 1,       // the journal files cannot be used at all
    kJournalFailing = 2,  // the last append to the journal failed (a full disk)
    kRefused = 4,         // records the store refused wait in memory
    kUnflushed = 8,       // stored, but the flush to the disk failed
};

std::string Counted(std::size_t n, const char* things) {
    std::string text = std::to_string(n) + " " + things;
    if (n == 1 && text.back() == 's') text.pop_back();
    return text;
}

// "it is" or "they are", "it" or "them", for n things.
const char* TheyAre(std::size_t n) {
    return n == 1 ? "it is" : "they are";
}
const char* Them(std::size_t n) {
    return n == 1 ? "it" : "them";
}

}  // namespace

StoreWriter::Format::~Format() = default;

void StoreWriter::Format::Coalesce(std::vector<Record>&) const {}

StoreWriter::Threading StoreWriter::DefaultThreading() {
#ifdef RUNSHOT_NO_THREADS
    return Threading::Inline;
#else
    return Threading::Thread;
#endif
}

StoreWriter::StoreWriter(Format& format, Settings settings) : format_(format), settings_(settings) {
#ifdef RUNSHOT_NO_THREADS
    settings_.threading = Threading::Inline;
#endif
    queue_.reserve(1024);
    storing_.reserve(1024);
    batch_.reserve(1024);
}

StoreWriter::~StoreWriter() {
    if (started_) {
        std::unique_lock lock(mutex_);
        ++flushRequested_;
        stopping_ = true;
#ifndef RUNSHOT_NO_THREADS
        if (thread_.joinable()) {
            lock.unlock();
            wake_.notify_all();
            thread_.join();
            lock.lock();
        }
#endif
        if (settings_.threading == Threading::Inline) Cycle(lock);
    }
    ReportProblems();
    if (!refused_.empty()) {
        const auto kept = static_cast<std::size_t>(
            std::count_if(refused_.begin(), refused_.end(), [](const Record& r) { return r.journaled; }));
        Log::Warn(
            "%s: %s could not be stored before the game quit; %zu of them are kept in the journal for "
            "the next start, %zu are lost",
            settings_.log, Counted(refused_.size(), settings_.things).c_str(), kept, refused_.size() - kept);
    }
    if (db_) sqlite3_close_v2(db_);
}

bool StoreWriter::Start(const ProgressDatabase& db) {
    store_ = db.Path();
    db_ = db.OpenConnection();
    if (!db_) {
        Log::Warn("%s: '%s' cannot be opened for saving; %s are kept in memory for this run", settings_.log,
                  store_.c_str(), settings_.things);
        return false;
    }
    std::string problem;
    if (!journal_.Open(store_, settings_.suffix, problem)) {
        journalProblem_ = problem;
        std::lock_guard lock(mutex_);
        UpdateProblem();
    }
    Replay();
    started_ = true;
#ifndef RUNSHOT_NO_THREADS
    if (settings_.threading == Threading::Thread) thread_ = std::thread(&StoreWriter::Run, this);
#endif
    return true;
}

std::uint64_t StoreWriter::StoredUpTo() const {
    SqliteStatement select(db_, "SELECT seq FROM journal WHERE name = ?1");
    select.Bind(1, std::string_view(settings_.suffix));
    return select.Step() == SQLITE_ROW ? static_cast<std::uint64_t>(select.Int(0)) : 0;
}

void StoreWriter::Replay() {
    const std::uint64_t storedUpTo = StoredUpTo();
    std::uint64_t highest = storedUpTo;
    std::vector<Record> found;
    for (int which = 0; which < 2 && journal_.IsOpen(); ++which) {
        bool cut = false;
        const std::string bytes = journal_.Read(which, cut);
        const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t at = 0;
        // A record cut short or garbled (a power cut in the middle of it) ends the file's records.
        while (const std::size_t size = format_.Parse(begin + at, bytes.size() - at)) {
            if (size > kMaxRecordBytes || size > bytes.size() - at) break;
            Record r;
            r.size = static_cast<std::uint16_t>(size);
            std::memcpy(r.bytes.data(), begin + at, size);
            r.seq = journal::SequenceOf(r.bytes.data());
            r.journaled = true;
            highest = std::max(highest, r.seq);
            if (r.seq > storedUpTo) found.push_back(r);  // what the store holds already is skipped
            at += size;
        }
        // Records appended later must follow the last whole one, or they would never be read.
        journalSize_[static_cast<std::size_t>(which)] = static_cast<off_t>(at);
        if (cut ||
            (at < bytes.size() && ::ftruncate(journal_.Descriptor(which), static_cast<off_t>(at)) != 0))
            journalBroken_[static_cast<std::size_t>(which)] = true;
    }
    nextSeq_ = highest + 1;
    std::stable_sort(found.begin(), found.end(),
                     [](const Record& a, const Record& b) { return a.seq < b.seq; });
    format_.Coalesce(found);
    std::string reason;
    if (!found.empty() && (!Commit(found, reason) || !ProgressDatabase::FlushToDisk(db_, store_))) {
        if (reason.empty()) reason = sqlite3_errmsg(db_);
        Log::Warn(
            "%s: %s saved by a run that ended early cannot be put in the store yet (%s); they are kept "
            "and tried again",
            settings_.log, Counted(found.size(), settings_.things).c_str(), reason.c_str());
        std::lock_guard lock(mutex_);
        refused_ = std::move(found);
        refuseReason_ = reason;
        UpdateProblem();
        said_ = problemVersion_;  // just said
        saidSomething_ = true;
        return;
    }
    for (int which = 0; which < 2 && journal_.IsOpen(); ++which)
        if (!journalBroken_[static_cast<std::size_t>(which)] && journal_.Empty(which))
            journalSize_[static_cast<std::size_t>(which)] = 0;
    if (!found.empty())
        Log::Printf("%s: %s saved by a run that ended early were put in the store", settings_.log,
                    Counted(found.size(), settings_.things).c_str());
}

void StoreWriter::Write(Record& record) {
    {
        std::unique_lock lock(mutex_);
        record.seq = nextSeq_++;
        journal::Seal(record.bytes.data(), record.size, record.seq);
        Appended(record);
        queue_.push_back(record);
        if (settings_.threading == Threading::Inline) {
            if (started_ && !stopping_ && queue_.size() + refused_.size() >= settings_.commitsPerFlush &&
                (refused_.empty() || RetryDue()))
                Cycle(lock);
            return;
        }
    }
    wake_.notify_one();
}

void StoreWriter::Appended(Record& record) {
    record.journaled = false;
    const int which = active_;
    const auto w = static_cast<std::size_t>(which);
    const int fd = journal_.Descriptor(which);
    if (fd < 0 || journalBroken_[w]) return;
    off_t& size = journalSize_[w];
    const ssize_t n = ::write(fd, record.bytes.data(), record.size);
    const bool failing = n != static_cast<ssize_t>(record.size);
    if (!failing) {
        record.journaled = true;
        size += record.size;
    } else {
        journalReason_ = n < 0 ? std::strerror(errno) : "the disk took only part of it";
        // A record the disk took only in part is taken back, so the records after it can be read.
        if (::ftruncate(fd, size) != 0) journalBroken_[w] = true;
    }
    if (failing != journalFailing_) {
        journalFailing_ = failing;
        UpdateProblem();
    }
}

void StoreWriter::Flush() {
    std::unique_lock lock(mutex_);
    ++flushRequested_;
    if (settings_.threading == Threading::Inline) {
        if (started_) Cycle(lock);
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

bool StoreWriter::FlushNow() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++flushRequested_;
    if (settings_.threading == Threading::Inline || !started_) {
        if (started_) Cycle(lock);
        return started_ && flushOk_;
    }
    wake_.notify_one();
    done_.wait(lock, [&] { return flushFinished_ >= ticket; });
    return flushOk_;
}

std::vector<StoreWriter::Record> StoreWriter::Unstored() const {
    std::lock_guard lock(mutex_);
    std::vector<Record> out = refused_;
    out.insert(out.end(), storing_.begin(), storing_.end());
    out.insert(out.end(), queue_.begin(), queue_.end());
    return out;
}

bool StoreWriter::AllStored() const {
    std::lock_guard lock(mutex_);
    return refused_.empty() && storing_.empty() && queue_.empty();
}

std::size_t StoreWriter::Refused() const {
    std::lock_guard lock(mutex_);
    return refused_.size();
}

void StoreWriter::OnStored(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    onStored_ = std::move(hook);
}

bool StoreWriter::RetryDue() const {
    return std::chrono::steady_clock::now() - lastTry_ >= kRetryEvery;
}

#ifndef RUNSHOT_NO_THREADS
void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [&] { return stopping_ || !queue_.empty() || flushRequested_ > flushFinished_; };
        if (refused_.empty() && !flushOwed_)
            wake_.wait(lock, ready);
        else
            wake_.wait_for(lock, kRetryEvery, ready);  // a full disk may have room again
        const bool last = stopping_;
        Cycle(lock);
        if (last && queue_.empty()) break;
    }
}
#else
void StoreWriter::Run() {}
#endif

void StoreWriter::Cycle(std::unique_lock<std::mutex>& lock) {
    const std::uint64_t upTo = flushRequested_;
    const bool flushing = upTo > flushFinished_ || stopping_;
    // The records taken stay readable by Unstored() until they are in the store.
    std::swap(storing_, queue_);
    const bool flushWanted =
        flushing || flushOwed_ ||
        storedSinceFlush_ + storing_.size() + refused_.size() >= settings_.commitsPerFlush;
    // From here records are appended to the other journal file; this one is emptied once what it
    // holds is in the store and on the disk.
    int retired = -1;
    if (flushWanted && journal_.IsOpen()) {
        retired = active_;
        active_ = 1 - active_;
    }
    lock.unlock();

    // Only this thread (the writer's, or the caller's when Inline) changes refused_ and storing_,
    // so it reads them here without the lock.
    batch_ = refused_;
    batch_.insert(batch_.end(), storing_.begin(), storing_.end());
    std::string reason;
    const bool stored = batch_.empty() || Commit(batch_, reason);
    bool flushed = stored;
    if (stored && flushWanted) {
        flushed = ProgressDatabase::FlushToDisk(db_, store_);
        if (!flushed) reason = sqlite3_errmsg(db_);
    }
    const bool emptied = flushed && flushWanted && retired >= 0 && journal_.Empty(retired);

    lock.lock();
    lastTry_ = std::chrono::steady_clock::now();
    if (emptied) {
        journalSize_[static_cast<std::size_t>(retired)] = 0;
        journalBroken_[static_cast<std::size_t>(retired)] = false;
    }
    storing_.clear();
    if (stored) {
        refused_.clear();
        storedSinceFlush_ += batch_.size();
    } else {
        refused_.swap(batch_);
        format_.Coalesce(refused_);
        refuseReason_ = reason;
    }
    if (stored && flushWanted) {
        flushOwed_ = !flushed;
        if (flushed) storedSinceFlush_ = 0;
        if (!flushed) flushReason_ = reason;
        // Everything so far is safe whatever became of the journal; the next append tells anew.
        if (flushed && queue_.empty()) journalFailing_ = false;
    }
    UpdateProblem();
    if (upTo > flushFinished_) {
        flushFinished_ = upTo;
        flushOk_ = stored && flushed;
        done_.notify_all();
    }
    const bool any = stored && !batch_.empty();
    batch_.clear();
    if (any && onStored_) {
        const std::function<void()>& hook = onStored_;
        lock.unlock();
        hook();
        lock.lock();
    }
}

bool StoreWriter::Commit(const std::vector<Record>& records, std::string& reason) {
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && format_.Store(db_, records);
    if (ok) {
        // The number of the newest record the store holds, in the same transaction as the records.
        SqliteStatement mark(db_,
                             "INSERT INTO journal(name, seq) VALUES(?1, ?2) "
                             "ON CONFLICT(name) DO UPDATE SET seq = max(seq, excluded.seq)");
        mark.Bind(1, std::string_view(settings_.suffix));
        mark.Bind(2, static_cast<std::int64_t>(records.back().seq));
        ok = mark.Run();
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return true;
    reason = sqlite3_errmsg(db_);  // before the rollback, which has its own answer
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void StoreWriter::UpdateProblem() {
    unsigned kinds = 0;
    if (!journal_.IsOpen()) kinds |= kNoJournal;
    if (journalFailing_) kinds |= kJournalFailing;
    if (!refused_.empty()) kinds |= kRefused;
    if (flushOwed_) kinds |= kUnflushed;
    if (kinds == problemKinds_) return;
    // Said again only for a kind of trouble not said yet in this spell of it.
    const bool worse = (kinds & ~spellKinds_) != 0;
    problemKinds_ = kinds;
    spellKinds_ = kinds == 0 ? 0 : spellKinds_ | kinds;
    // The worst of what is wrong is said: refused records, then an unfinished flush, then the
    // journal (the first two say what the journal's state means for them).
    if (kinds & kRefused) {
        const auto journaled = static_cast<std::size_t>(
            std::count_if(refused_.begin(), refused_.end(), [](const Record& r) { return r.journaled; }));
        const std::size_t n = refused_.size(), out = n - journaled;
        problem_ = Counted(n, settings_.things) + " could not be stored (" + refuseReason_ + "); " +
                   TheyAre(n) + " kept in memory and tried again every " +
                   std::to_string(kRetryEvery.count()) + " s; ";
        // The journal stopping after the refusal changes what a kill would cost: that is said too.
        if (out == 0 && (kinds & (kNoJournal | kJournalFailing)))
            problem_ += std::string("the journal holds ") + Them(n) + " but then stopped (" +
                        (kinds & kNoJournal ? journalProblem_ : journalReason_) + "): later " +
                        settings_.things + " are lost if the game is killed first";
        else if (out == 0)
            problem_ += std::string("should the game be killed first, the next start stores ") + Them(n) +
                        " from the journal";
        else if (out == n)
            problem_ += std::string(n == 1 ? "it is not in the journal either and is"
                                           : "none is in the journal either: all are") +
                        " lost if the game is killed first";
        else
            problem_ += std::to_string(out) + " of them " + (out == 1 ? "is" : "are") +
                        " not in the journal either and lost if the game is killed first";
    } else if (kinds & kUnflushed) {
        problem_ = std::string(settings_.things) + " are stored but could not be flushed to the disk (" +
                   flushReason_ + "); a power cut may lose them until a later flush works";
    } else if (kinds & (kNoJournal | kJournalFailing)) {
        problem_ = "the journal cannot be written (" +
                   (kinds & kNoJournal ? journalProblem_ : journalReason_) + "); " + settings_.things +
                   " are safe from a killed game only once they are stored";
    } else {
        problem_.clear();
    }
    // A problem that only got smaller is not said again; one that is over is said to be over.
    if (worse || kinds == 0) ++problemVersion_;
}

void StoreWriter::ReportProblems() {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (said_ == problemVersion_) return;
        const bool over = problemKinds_ == 0;
        const bool saidBefore = saidSomething_;
        said_ = problemVersion_;
        if (over && !saidBefore) return;
        saidSomething_ = !over;
        text = over ? std::string("everything is stored again") : problem_;
    }
    // The file comes last, so that a long path never hides what is wrong.
    Log::Warn("%s: %s ('%s')", settings_.log, text.c_str(), store_.c_str());
}

}  // namespace rs
