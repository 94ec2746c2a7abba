# The Debian packages Vellumark needs, sourced by the other scripts.
# shellcheck disable=SC2034
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libpng-dev fonts-wine fonts-liberation help2man fonts-dejavu-core fonts-freefont-ttf libcairo2-dev libpolyclipping-dev libicu-dev fonts-wqy-microhei libfreetype-dev libxml2-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" hershey-fonts-data libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev desktop-file-utils libxml2-utils lintian shared-mime-info xdg-utils libglib2.0-bin man-db dpkg-dev fakeroot file util-linux fontmake python3-fonttools python3-ufolib2 python3-ezdxf libharfbuzz-bin poppler-utils fontconfig pango1.0-tools librecad)
# The bindings (scripts/bindings.sh): emscripten and acorn for the WebAssembly
# package, Chromium for its browser test, pybind11 and build for the wheel.
BINDINGS_PACKAGES=(emscripten node-acorn nodejs chromium python3-dev python3-pybind11 python3-numpy python3-build python3-venv python3-ezdxf)
