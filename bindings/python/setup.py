# The extension module: the shared binding and the font library, compiled
# from the repository's own sources. setuptools takes only relative paths
# below this folder, so csrc/ links to them.
from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

here = Path(__file__).resolve().parent
root = here.parent.parent
links = here / "csrc"
links.mkdir(exist_ok=True)
for name, target in {"shxfont": root / "src" / "shxfont", "common": root / "bindings" / "common"}.items():
    if not (links / name).exists():
        (links / name).symlink_to(target, target_is_directory=True)

# Four compilers at once unless VELLUMARK_JOBS says otherwise.
ParallelCompile("VELLUMARK_JOBS", default=4).install()

library = sorted(f"csrc/shxfont/{p.name}" for p in (root / "src" / "shxfont").glob("*.cpp"))

setup(
    ext_modules=[
        Pybind11Extension(
            "vellumark._vellumark",
            ["src/Module.cpp", "csrc/common/FontBinding.cpp"] + library,
            include_dirs=["csrc/shxfont", "csrc/common"],
            cxx_std=20,
            extra_compile_args=["-O2"],
        )
    ],
    cmdclass={"build_ext": build_ext},
)
