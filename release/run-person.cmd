@echo off
rem Double-click this file to see the lines person.exe writes. It switches the console to code
rem page 936 (GBK), which shows them as Chinese, runs the person.exe beside this file, from any
rem folder, and keeps the window open until a key is pressed.
chcp 936 >nul
"%~dp0person.exe"
pause
