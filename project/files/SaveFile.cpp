/*
 * Converts Qt paths and bytes to standard strings for the framework's file replacement, and turns
 * its outcome into a text for the user. Both write functions pass the framework's result on
 * untouched, so a caller can hand it to writeFailureText.
 */
#include "project/files/SaveFile.h"

#include <QCoreApplication>

namespace {

// The translators' context of this file's texts.
class SaveFile {
    // Translations are looked up under this class name, so renaming it would cut the texts below
    // off from theirs.
    Q_DECLARE_TR_FUNCTIONS(SaveFile)
};

std::string local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

}  // namespace

Tarnel::WriteResult replaceProjectFile(const QString& projectFolder, const QString& relative,
                                       const QByteArray& bytes)
{
    return Tarnel::replaceFileBelow(local(projectFolder), local(relative), bytes.toStdString());
}

Tarnel::WriteResult prepareProjectFile(const QString& projectFolder, const QString& relative,
                                       const QByteArray& bytes, Tarnel::PendingFile& pending)
{
    return Tarnel::prepareFileBelow(local(projectFolder), local(relative), bytes.toStdString(), pending);
}

QString writeFailureText(const Tarnel::WriteResult& result, const QString& file)
{
    // A refused link is named by the path in the result, since it may be a folder on the way and
    // not the file itself.
    switch (result.outcome) {
    case Tarnel::WriteResult::RefusedLink:
        return SaveFile::tr("%1 is a link inside the project folder. The program writes its own files there only "
                           "into real folders and files, so nothing was written through the link. Remove it, or "
                           "put a real folder or file in its place, and save again.")
            .arg(QString::fromLocal8Bit(result.link.c_str()));
    case Tarnel::WriteResult::NoRegularFile:
        return SaveFile::tr("%1 is no regular file (a folder, a pipe or a device), so it was not replaced.")
            .arg(file);
    case Tarnel::WriteResult::Written:
    case Tarnel::WriteResult::Failed:
        break;
    }
    // Nothing here narrows the cause down further, so the text asks about the likely ones.
    return SaveFile::tr("The files could not be written: is the disk full, or the folder not writable?");
}
