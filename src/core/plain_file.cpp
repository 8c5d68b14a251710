#include "core/plain_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

std::optional<QByteArray> readPlainFile(const QString &path, qint64 maxBytes, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if ((followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0
        || !S_ISREG(info.st_mode))
        return std::nullopt; // a pipe or a device is not even opened
    // Not blocking either: opening a pipe for reading would wait for a writer, and one may have
    // taken the file's place since. The kind of file is asked again of what was opened.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since its size was read.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

} // namespace core
