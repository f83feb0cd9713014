#pragma once
// The program's version: the project's, and the commit it was built from when the build knew it.

namespace rs {

// "1.0.0", the project's version.
const char* ProjectVersion();
// The commit ("3f2a9c1d0b7e", with "+changes" when the tree differed from it), or "" when unknown.
const char* BuildCommit();
// "runshot 1.0.0 (commit 3f2a9c1d0b7e)", or "runshot 1.0.0" without a commit.
const char* VersionText();

}  // namespace rs
