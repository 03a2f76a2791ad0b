@echo off
rem A stand-in for Visual Studio's vcvarsall.bat: for x86 or x64, as the real one, it puts the
rem stand-ins for cl, dumpbin and msbuild on PATH, and says the architecture in VSCMD_ARG_TGT_ARCH,
rem which they build for. It fails as the real one does on an argument it does not know.
rem
rem usage: vcvarsall.bat x86|x64
if /i "%~1"=="x86" goto set_up
if /i "%~1"=="x64" goto set_up
echo [ERROR:vcvarsall.bat] Invalid argument found : %1
exit /b 1
:set_up
set "PATH=%~dp0bin;%PATH%"
set VSCMD_ARG_TGT_ARCH=%~1
echo [vcvarsall.bat] Environment initialized for: '%~1'
exit /b 0
