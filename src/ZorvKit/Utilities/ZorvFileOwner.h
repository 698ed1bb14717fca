#pragma once

// Files written into a user's folder stay that user's: root (sudo, a backup job) changing another
// user's library must not leave it with files its owner can no longer read.

#include "ZorvExpected.h"

#include <QString>

#include <optional>

namespace ZorvFileOwner {

struct Owner
{
    unsigned int uid = 0;
    unsigned int gid = 0;
};

// The owner a file written into `folder` must be given: the folder's, when this process runs as
// someone else. Nothing when what this process writes is the folder owner's anyway.
std::optional<Owner> requiredIn(const QString& folder);
// Gives the open file that owner (nothing: leaves it); the error says why it could not.
ZorvExpected<void, QString> give(int fd, const std::optional<Owner>& owner, const QString& path);

} // namespace ZorvFileOwner
