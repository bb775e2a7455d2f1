# Packs a staged release tree into a zip the same way every time, with the checksums of its files
# beside it. Sourced by make-release.sh and by check-release-test.sh, which packs faulty trees the
# same way.
# pack STAGED_TREE ZIP [CHECKSUMS]: CHECKSUMS defaults to ZIP's name with .contents.sha256 for .zip.
pack() {
    local tree=$1 zip=$2 sums=${3:-${2%.zip}.contents.sha256}
    find "$tree" -type d -exec chmod 755 {} +
    find "$tree" -type f -exec chmod 644 {} +
    find "$tree" -name '*.xpl' -exec chmod 755 {} +
    find "$tree" -exec touch -h -d "${fixed_date:-2000-01-01 00:00:00 UTC}" {} +
    rm -f "$zip"
    (cd "$tree" && find Resources | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
    (cd "$tree" && find Resources -type f | LC_ALL=C sort | xargs -d '\n' sha256sum) >"$sums"
}
