# Sourced by run.sh and test.sh: installs the Debian packages the build needs,
# and nothing when they are all present.

TURNAVI_RUNTIME_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev qt6-image-formats-plugins
  libgl-dev libpugixml-dev libxml2-dev qt6-translations-l10n
)
TURNAVI_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xfonts-base fonts-dejavu-core
  clang libclang-rt-14-dev imagemagick openbox wmctrl xdotool x11-utils
  desktop-file-utils appstream dpkg-dev file groff-base
  python3 lua5.4  # the interpreters bench/script_compare.sh measures against
  trayer  # a notification area on the virtual screen, for the tray balloon's screenshot
  dbus-daemon  # a private bus for the desktop notifications' tests
  dunst  # a notification service on the virtual screen, for the desktop notification's screenshot
)

turnavi_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
