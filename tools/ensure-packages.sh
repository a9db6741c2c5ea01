# Sourced by run.sh and test.sh: installs the Debian packages the build, tests, screenshot and
# package need.
PACKAGES="cmake g++ make qt6-base-dev qt6-charts-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev libsm-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool x11-utils openbox imagemagick fonts-ipafont-gothic
          desktop-file-utils appstream dpkg-dev file man-db dosfstools lintian
          dbus at-spi2-core python3-pyatspi"

ensure_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Missing packages. Install them with:" >&2
            echo "  sudo apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}
