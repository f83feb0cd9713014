#pragma once
// What a stored write survives once the call that made it has returned.
namespace rs {

enum class Durability {
    // WAL journal, synchronous=NORMAL: the commit is in the operating system's hands when the call
    // returns. Survives the game being killed or crashing; a power cut or kernel crash may lose the
    // last commits since the previous checkpoint (the file stays consistent, never damaged).
    ProcessCrash,
    // WAL journal, synchronous=FULL: the journal is flushed to the disk on every commit. Also
    // survives a power cut, at the price of one disk flush per write.
    PowerLoss,
};

}  // namespace rs
