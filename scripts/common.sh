# Shared by the scripts of this folder. Source it; it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly NATIVE_PACKAGES=(cmake ninja-build g++)
readonly CROSS_PACKAGES=(g++-mingw-w64-x86-64-posix)

# need PACKAGE...: installs those of the Debian packages that are missing.
need() {
    local package missing=() as_root=()
    for package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure PRESET [CMAKE_OPTION...]: prepares build/PRESET.
configure() { cmake --preset "$@" --log-level=WARNING --no-warn-unused-cli >/dev/null; }

# build PRESET [CMAKE_OPTION...]
build() {
    configure "$@"
    cmake --build "build/$1"
}
