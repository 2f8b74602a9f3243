/*
 * Builds the text of the install scripts, one for PowerShell and one for POSIX sh; running and
 * saving them is the caller's work. Both set quoted path variables first, wait for the app's
 * process, copy the first folder found in staging over the app folder, and log failures beside the
 * package. The sh script expects the staging folder to be filled already.
 */
#include "services/tavi_update_script.h"

#include <QStringList>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

// PowerShell expands nothing within single quotes and reads a doubled quote as one: O'Neil becomes
// 'O''Neil'.
QString quoted(QString value)
{
    value.replace(u'\'', u"''"_s);
    return u"'"_s + value + u"'"_s;
}

// sh has no escape within single quotes, so the string is closed, a quote escaped, and the string
// reopened: O'Neil becomes 'O'\''Neil'.
QString shQuoted(QString value)
{
    value.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + value + u"'"_s;
}

} // namespace

QString taviApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                        const QString& staging, const QString& package)
{
    // Robocopy's exit codes below 8 are not failures (1 means files were copied), hence the test
    // for 8 and above.
    QStringList lines{
        u"$zip = "_s + quoted(package) + u"; $work = "_s + quoted(staging) + u"; $dest = "_s +
            quoted(appFolder) + u"; $exe = "_s + quoted(exePath),
        u"Wait-Process -Id "_s + QString::number(pid) +
            u" -Timeout 120 -ErrorAction SilentlyContinue"_s,
        u"Start-Sleep -Milliseconds 700"_s,
        u"try {"_s,
        u"  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }"_s,
        u"  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop"_s,
        u"  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1"_s,
        u"  if (-not $src) { throw \"empty update\" }"_s,
        u"  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null"_s,
        u"  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }"_s,
        u"  Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip -Force"_s,
        u"} catch { Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" \" + $_) }"_s,
    };
    // Placed after the catch, so the app starts again even when the update failed.
    if (restart)
        lines.append(u"Start-Process -FilePath $exe"_s);
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return text;
}

QString posixApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                         const QString& staging, const QString& package)
{
    QString s = u"#!/bin/sh\n"_s;
    s += u"zip="_s + shQuoted(package) + u"; work="_s + shQuoted(staging) + u"; dest="_s +
         shQuoted(appFolder) + u"; exe="_s + shQuoted(exePath) + u"\n"_s;
    // Wait up to 120 seconds for the app to end.
    s += u"i=0; while kill -0 "_s + QString::number(pid) +
         u" 2>/dev/null && [ $i -lt 240 ]; do sleep 0.5; i=$((i+1)); done\n"_s;
    s += u"sleep 0.7\n"_s;
    s += u"fail() { echo \"$(date) $1\" >> \"$zip.log\"; }\n"_s;
    s += u"src=$(find \"$work\" -mindepth 1 -maxdepth 1 -type d | head -n 1)\n"_s;
    s += u"if [ -z \"$src\" ]; then fail \"empty update\"\n"_s;
    // Replaces each file rather than writing through it, so a link cannot lead the copy out.
    s += u"elif ! cp -R --remove-destination \"$src\"/. \"$dest\"/; then fail \"copy failed\"\n"_s;
    // Only a successful copy removes the staged tree and the package.
    s += u"else rm -rf \"$work\"; rm -f \"$zip\"; fi\n"_s;
    if (restart)
        s += u"\"$exe\" >/dev/null 2>&1 &\n"_s;
    return s;
}

} // namespace numerology
