#!/usr/bin/env bash
# log-lines-named.sh <source root>
# The catalogue check, run as the test command runs it, sees the lines a
# library below the window writes to the log, which the log pane shows, and
# lets through what such a library writes to standard error only.
set -euo pipefail
root=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/resources/translations" "$tree/scripts"
cp "$root"/scripts/translations.sh "$root"/scripts/untranslated-texts.pl "$tree/scripts/"
cp "$root"/resources/translations/*.ts "$tree/resources/translations/"
for folder in $(sed -n "s/^sources=(\(.*\))$/\1/p" "$root/scripts/translations.sh"); do
  mkdir -p "$tree/$folder"
done
mkdir -p "$tree/project/dataset"
cat >"$tree/project/dataset/Probe.cpp" <<'EOF'
void probe(const std::string& path)
{
    orvaneLog().stream << "Can not open image list: " << path;
    orvaneLog().stream << QObject::tr("Can not open image list: %1").arg(path.c_str()).toLocal8Bit().constData();
    std::cerr << "Can not open image list: " << path << "\n";
    qDebug() << "New camera:" << path.c_str();
    const QString hint = "Only a hint for the debug output";
}
EOF
status=0
found=$(bash "$tree/scripts/translations.sh" check 2>&1) || status=$?
expected='project/dataset/Probe.cpp:3: "Can not open image list: "'
if [ "$status" -ne 1 ] || ! grep -qxF "$expected" <<<"$found"; then
  echo "FAILED: the check did not name the untranslated log line (status $status):" >&2
  echo "$found" >&2
  exit 1
fi
if grep -q 'Probe.cpp:[^3]' <<<"$found"; then
  echo "FAILED: the check named lines that never reach the log pane:" >&2
  echo "$found" >&2
  exit 1
fi
echo "The check named the library's untranslated log line and nothing else of it."
