# What the scripts share: the Debian packages that the project needs, and how to build it.
# shellcheck shell=bash disable=SC2034

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_packages=(g++ cmake ninja-build googletest libstb-dev gcc-m68k-linux-gnu)
window_packages=(libsdl2-dev)
window_test_packages=(xvfb)  # A display of the tests' own.
mips_packages=(g++-mipsel-linux-gnu qemu-user)
fuzz_packages=(clang libclang-rt-dev llvm)  # llvm names the functions in a report.
format_packages=(clang-format)

say() {
    printf '%s\n' "$*" >&2
}

# install_missing PACKAGE...
install_missing() {
    local package missing=() sudo=()
    if ! command -v dpkg-query >/dev/null; then
        say "This is not Debian, so make sure that you have the likes of: $*"
        return
    fi
    for package; do
        dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null |
            grep -qx installed || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    say "Installing missing Debian packages: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET TARGET...
build() {
    local preset=$1
    shift
    cmake -S "$root" --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build "$root/build/$preset" --target "$@"
}
