# Sourced by the checks that run a document through both command-line hosts:
# natively (kxhost, KXRarAveda.so) and as the Windows host under Wine
# (FINALE.EXE, KXRarAveda.fxt). Sets the four paths and stops the check when
# either build is missing.
: "${KX_ROOT:?}" "${KX_NATIVE:?}" "${KX_WIN32:?}"
KX_WINE=${KX_WINE:-wine}

native_host=$KX_NATIVE/tools/kxhost/kxhost
native_plugin=$KX_NATIVE/plugin/KXRarAveda.so
wine_dir=$KX_WIN32/tools/kxhost
wine_plugin=$KX_WIN32/plugin/KXRarAveda.fxt
for file in "$native_host" "$native_plugin" "$wine_dir/FINALE.EXE" "$wine_plugin"; do
  [[ -f $file ]] || { echo "missing $file (build the native and win32 presets)"; exit 1; }
done
