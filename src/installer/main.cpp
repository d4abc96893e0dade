// The installer: copies the program and its data, or only the user directory, and records
// where the user directory is.
int main()
{
    return 0;
}
